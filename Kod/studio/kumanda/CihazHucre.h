#pragma once
// Drawing of the controllers grid: type and model as text, the status as a
// coloured mark, a handset's distance as three bars and its battery. UI thread.
#include <QStyledItemDelegate>

class TCihazHucreCizici : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum Sutun { Device = 0, Model = 1, Status = 2, Mesafe = 3, Pil = 4 };
    using QStyledItemDelegate::QStyledItemDelegate;

    // One cell into p within hucre; pilSatiri: the row's battery cell is not empty.
    static void HucreCiz(QPainter &p, int sutun, const QRect &hucre, const QString &deger, bool pilSatiri);
    // Fill colour of the status mark for a status value.
    static quint32 DurumRengi(int durum);

    void paint(QPainter *p, const QStyleOptionViewItem &o, const QModelIndex &i) const override;
};
