#pragma once
// The parts the record forms are built of: captions beside their boxes, named boxes and buttons, a
// grid of caption rows, the row of the confirm and cancel buttons, the picture column, the tab
// order and the form's own layout.
#include <QList>
#include <QMargins>
#include <Qt>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QString;
class QVBoxLayout;
class QWidget;

namespace tavo::widgets {

class PhotoBox;

// A caption beside a box, aligned to the reading side; a leading "." or ": " stands at its left end.
QLabel *fieldCaption(const QString &text, QWidget *parent);
// A named text box that refuses the apostrophe.
QLineEdit *textBox(const QString &name, QWidget *parent);

// Caption and box pairs in a grid, row after row: captions on the reading side, the box columns
// taking the spare width; pairsPerRow pairs stand side by side.
class CaptionGrid {
public:
    // A negative spacing keeps the style's own.
    explicit CaptionGrid(QWidget *owner, int horizontalSpacing, int verticalSpacing = -1, int pairsPerRow = 1);

    QGridLayout *layout() const { return m_grid; }
    void add(const QString &caption, QWidget *box, Qt::Alignment alignment = {});
    void add(const QString &caption, QLayout *boxes);
    // The spare height goes below the rows.
    void stretchBelow();

private:
    // The row and the caption's column of the next pair.
    std::pair<int, int> nextCell(const QString &caption);

    QWidget *m_owner;
    QGridLayout *m_grid;
    int m_pairsPerRow;
    int m_pairs = 0;
};

// cmd_Save and cmd_Cancel at the end of a row (after a stretch), each at least minimumWidth wide.
struct ConfirmRow {
    QPushButton *confirm;
    QPushButton *cancel;
    QHBoxLayout *row;
};
ConfirmRow confirmRow(QWidget *owner, const QString &confirmText, const QString &cancelText, int minimumWidth);
// The report screens' row: cmd_Print "F2 تهيه گزارش" and cmd_Exit "خروج  (Esc)", laid out the same way.
ConfirmRow reportRow(QWidget *owner);

// A record's picture (objectName photoName) above its buttons cmd_Pic "انتخاب تصوير" and cmd_Del
// "حذف تصوير", side by side or one under the other; the buttons stay out of the tab order and
// cmd_Del clears the picture. What cmd_Pic does is the form's.
struct PictureColumn {
    PhotoBox *photo;
    QPushButton *choose;
    QPushButton *clear;
    QVBoxLayout *column;
};
PictureColumn pictureColumn(QWidget *owner, const QString &photoName, Qt::Orientation buttons);

// Tab (and Enter, see FormKeys) moves from each widget to the next in the list.
void chainTabOrder(const QList<QWidget *> &order);

// The form's own layout: the body above the row of buttons.
void frameForm(QWidget *form, QLayout *body, QLayout *buttons, const QMargins &margins, int spacing);

} // namespace tavo::widgets
