#pragma once
// The editor's web page, sealed. A script comes from files and newsroom
// systems, so its markup is outside input: the page loads only its own
// document once and then refuses every navigation (links, refresh, forms,
// new windows, dropped URLs, history and reload), makes no request outside
// its own resources, and tells the bridge whether it still shows its own
// document. The markup that asked stays in the document as data.
// UI thread only (Qt 6 calls the request interceptor on the UI thread too).

#include <QUrl>
#include <QWebEnginePage>

class QWebEngineView;

class TEditorSayfa : public QWebEnginePage {
    Q_OBJECT
public:
    explicit TEditorSayfa(QObject *parent = nullptr);
    ~TEditorSayfa() override;

    static QUrl Adres();   // the page's own document
    // Loads the page into its view (set with setPage) and keeps URL drops off it.
    void Yukle(QWebEngineView *gorunum);
    // True while the page shows its own document (the bridge answers only then).
    bool KendiBelgesinde() const;

signals:
    // A navigation, a new window, a request or a drop was refused.
    void Reddedildi(const QUrl &adres);

protected:
    bool acceptNavigationRequest(const QUrl &adres, NavigationType tur, bool anaCerceve) override;
    QWebEnginePage *createWindow(WebWindowType tur) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel seviye, const QString &mesaj, int satir,
                                  const QString &kaynak) override;
    bool eventFilter(QObject *nesne, QEvent *olay) override;

private:
    class TIstekSuzgec;
    TIstekSuzgec *FSuzgec = nullptr;
    bool FYuklendi = false;
};
