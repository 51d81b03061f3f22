#include "studio/editor/EditorSayfa.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

namespace {

// The page's own resources; data: images in a script draw without a request.
bool KendiKaynagi(const QUrl &adres)
{
    const QString sema = adres.scheme();
    return sema == u"qrc" || sema == u"data";
}

}   // namespace

// Every request of the page: its own resources pass, anything else (an image,
// a frame, a style sheet or a page a script's markup names) is blocked.
class TEditorSayfa::TIstekSuzgec : public QWebEngineUrlRequestInterceptor {
public:
    explicit TIstekSuzgec(TEditorSayfa *sayfa) : QWebEngineUrlRequestInterceptor(sayfa), FSayfa(sayfa) {}
    void interceptRequest(QWebEngineUrlRequestInfo &bilgi) override
    {
        if (KendiKaynagi(bilgi.requestUrl()))
            return;
        bilgi.block(true);
        emit FSayfa->Reddedildi(bilgi.requestUrl());
    }

private:
    TEditorSayfa *FSayfa;
};

TEditorSayfa::TEditorSayfa(QObject *parent) : QWebEnginePage(parent), FSuzgec(new TIstekSuzgec(this))
{
    setUrlRequestInterceptor(FSuzgec);
    QWebEngineSettings *a = settings();
    a->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    a->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    a->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    a->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
    a->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    a->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    // Cut and Copy run in the page, in line with the typed keys.
    a->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, true);
    // A window asked for is never opened (createWindow gives none).
    connect(this, &QWebEnginePage::newWindowRequested, this,
            [this](QWebEngineNewWindowRequest &istek) { emit Reddedildi(istek.requestedUrl()); });
}

TEditorSayfa::~TEditorSayfa() = default;

QUrl TEditorSayfa::Adres() { return QUrl(QStringLiteral("qrc:/betikeditor/betikeditor.html")); }

void TEditorSayfa::Yukle(QWebEngineView *gorunum)
{
    gorunum->installEventFilter(this);
    for (QObject *c : gorunum->children())
        c->installEventFilter(this);
    gorunum->setUrl(Adres());
}

bool TEditorSayfa::KendiBelgesinde() const { return FYuklendi && url() == Adres(); }

bool TEditorSayfa::acceptNavigationRequest(const QUrl &adres, NavigationType tur, bool anaCerceve)
{
    // Only the first load of our own document; everything after it (a reload
    // included) would throw away the page the Studio is editing.
    if (!FYuklendi && anaCerceve && adres == Adres() && tur == NavigationTypeTyped) {
        FYuklendi = true;
        return true;
    }
    emit Reddedildi(adres);
    return false;
}

void TEditorSayfa::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel seviye, const QString &mesaj, int satir,
                                            const QString &kaynak)
{
    // What the page's own policy blocked (an image, a frame, a form's post)
    // is told only on its console.
    static const QRegularExpression engel(QStringLiteral("^Refused to [^']*'([a-z][a-z0-9+.-]*:[^']*)'"));
    if (const auto m = engel.match(mesaj); m.hasMatch())
        emit Reddedildi(QUrl(m.captured(1)));
    QWebEnginePage::javaScriptConsoleMessage(seviye, mesaj, satir, kaynak);
}

QWebEnginePage *TEditorSayfa::createWindow(WebWindowType) { return nullptr; }

bool TEditorSayfa::eventFilter(QObject *nesne, QEvent *olay)
{
    switch (olay->type()) {
    case QEvent::ChildAdded:
        // The view draws through a child it makes (and remakes): drops reach that.
        if (auto *c = static_cast<QChildEvent *>(olay)->child(); c && c->isWidgetType())
            c->installEventFilter(this);
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        // A dropped URL would navigate or put a link into the script: the
        // drag goes on to the window, which opens dropped script files.
        auto *d = static_cast<QDropEvent *>(olay);
        if (!d->mimeData() || !d->mimeData()->hasUrls())
            break;
        if (olay->type() == QEvent::DragEnter)
            for (const QUrl &u : d->mimeData()->urls())
                emit Reddedildi(u);
        d->ignore();
        return true;
    }
    default: break;
    }
    return QWebEnginePage::eventFilter(nesne, olay);
}
