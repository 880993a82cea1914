/*
 * Helpers the waybill screens share to build boxes, grid rows and the hint line, and to show
 * messages and printed copies. Messages go through the Prompter with the Waybills OK button or
 * question title, so every waybill screen shows the same buttons. previewWindow returns a
 * ShowReport that forwards to report::showPreview. Screens keep it as a replaceable function.
 */
#include "waybill/ui/WaybillUiParts.h"

#include "util/VisualText.h"
#include "waybill/Waybills.h"
#include "widgets/FormParts.h"
#include "widgets/InputRules.h"
#include "widgets/ReportPreview.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace tavo::ui::waybillui {

QLineEdit *digitBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    widgets::digitsOnly(box);
    box->setLayoutDirection(Qt::LeftToRight);
    // The layout is left to right but the alignment is right, so digits read in order and sit at
    // the right edge even on a right-to-left form.
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return box;
}

void addRow(QGridLayout *grid, const QString &captionText, QWidget *box, QWidget *parent)
{
    // Each call appends after the grid's current last row, so calls must be made in display order.
    const int row = grid->rowCount();
    // Right to left: column 0 is the right one.
    grid->addWidget(widgets::fieldCaption(captionText, parent), row, 0);
    grid->addWidget(box, row, 1);
}

QWidget *hintLine(const QString &text, QWidget *parent)
{
    // ".راهنمايي :  ... کليد            ... " as it is shown: its full stop at the end, the wide gap
    // holding the key.
    auto *line = new QWidget(parent);
    line->setObjectName(QStringLiteral("lblHint"));
    // The unsplit text is kept as the accessible description, while the labels show it in pieces.
    line->setAccessibleDescription(text);
    const QString gap(12, QLatin1Char(' '));
    const QString rest = visualtext::shown(text).trimmed();
    // The split happens at the first run of twelve spaces. For example, "A" followed by that gap
    // and then "B" gives "A", the Space key cap, and "B". Without such a gap, the whole text goes
    // before the key cap and nothing follows it.
    const int at = int(rest.indexOf(gap));
    const QString before = at < 0 ? rest : rest.left(at).trimmed();
    const QString after = at < 0 ? QString() : rest.mid(at + gap.size()).trimmed();

    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(6);
    auto *first = new QLabel(before, line);
    auto *key = new QLabel(QStringLiteral("Space"), line);
    key->setStyleSheet(QStringLiteral("QLabel { border: 1px solid #7a8899; border-radius: 3px; padding: 0px 10px;"
                                      " background: #f4f6f9; font-weight: bold; }"));
    auto *second = new QLabel(after, line);
    for (QLabel *l : {first, second})
        l->setStyleSheet(QStringLiteral("color: #1f4f8a;"));
    layout->addWidget(first);
    layout->addWidget(key);
    layout->addWidget(second);
    layout->addStretch();
    return line;
}

void showError(core::Prompter &prompter, const QString &text)
{
    prompter.choose(core::titles::error(), text, {waybill::Waybills::okButton()}, core::PromptIcon::Error);
}

void showSaved(core::Prompter &prompter, const QString &text)
{
    prompter.choose(core::titles::saved(), text, {waybill::Waybills::okButton()}, core::PromptIcon::Information);
}

bool askBeforeLosing(core::Prompter &prompter, const QString &text)
{
    return prompter.askBeforeLosing(waybill::Waybills::questionTitle(), text);
}

ShowReport previewWindow(core::Session &session, core::Prompter &prompter, QWidget *parent)
{
    // The session and prompter are captured by reference, so both must outlive the returned
    // function and every screen that keeps it.
    return [&session, &prompter, parent](const report::ReportRequest &request) {
        report::showPreview(request, session, parent, prompter);
    };
}

} // namespace tavo::ui::waybillui
