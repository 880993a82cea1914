#include "widgets/PersianKeyboard.h"

#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace tavo::widgets {

namespace {

constexpr char16_t ZeroWidthNonJoiner = 0x200C;

// Each key of a US keyboard and the character the Persian layout puts on it, unshifted and
// shifted. Keys whose character does not change (digits, "-", "=", ".", "/", "\", "*", "!", "+",
// ":", "|") are not listed.
const QHash<QChar, QChar> &layout()
{
    static const QHash<QChar, QChar> table = [] {
        struct Key {
            char16_t latin;
            char16_t persian;
        };
        static constexpr Key keys[] = {
            // top row
            {u'`', 0x200D}, {u'~', 0x00F7}, {u'@', 0x066C}, {u'#', 0x066B}, {u'$', 0xFDFC}, {u'%', 0x066A},
            {u'^', 0x00D7}, {u'&', 0x060C}, {u'(', 0x0029}, {u')', 0x0028}, {u'_', 0x0640},
            {u'q', 0x0636}, {u'w', 0x0635}, {u'e', 0x062B}, {u'r', 0x0642}, {u't', 0x0641}, {u'y', 0x063A},
            {u'u', 0x0639}, {u'i', 0x0647}, {u'o', 0x062E}, {u'p', 0x062D}, {u'[', 0x062C}, {u']', 0x0686},
            {u'Q', 0x0652}, {u'W', 0x064C}, {u'E', 0x064D}, {u'R', 0x064B}, {u'T', 0x064F}, {u'Y', 0x0650},
            {u'U', 0x064E}, {u'I', 0x0651}, {u'O', u']'},   {u'P', u'['},   {u'{', u'}'},   {u'}', u'{'},
            // middle row
            {u'a', 0x0634}, {u's', 0x0633}, {u'd', 0x06CC}, {u'f', 0x0628}, {u'g', 0x0644}, {u'h', 0x0627},
            {u'j', 0x062A}, {u'k', 0x0646}, {u'l', 0x0645}, {u';', 0x06A9}, {u'\'', 0x06AF},
            {u'A', 0x0624}, {u'S', 0x0626}, {u'D', 0x064A}, {u'F', 0x0625}, {u'G', 0x0623}, {u'H', 0x0622},
            {u'J', 0x0629}, {u'K', 0x00BB}, {u'L', 0x00AB}, {u'"', 0x061B},
            // bottom row
            {u'z', 0x0638}, {u'x', 0x0637}, {u'c', 0x0632}, {u'v', 0x0631}, {u'b', 0x0630}, {u'n', 0x062F},
            {u'm', 0x067E}, {u',', 0x0648},
            {u'Z', 0x0643}, {u'X', 0x0653}, {u'C', 0x0698}, {u'V', 0x0670}, {u'B', ZeroWidthNonJoiner},
            {u'N', 0x0654}, {u'M', 0x0621}, {u'<', u'>'},   {u'>', u'<'},   {u'?', 0x061F},
        };
        QHash<QChar, QChar> h;
        for (const Key &k : keys)
            h.insert(QChar(k.latin), QChar(k.persian));
        return h;
    }();
    return table;
}

// The Latin character of a key press as a US keyboard gives it. Letters come from the key code
// with Shift, so Caps Lock does not turn every letter into a vowel sign.
QChar latinOf(const QKeyEvent *event)
{
    const int key = event->key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        const QChar upper(char16_t(u'A' + (key - Qt::Key_A)));
        return (event->modifiers() & Qt::ShiftModifier) ? upper : upper.toLower();
    }
    const QString text = event->text();
    return text.size() == 1 ? text.at(0) : QChar();
}

} // namespace

QString persianKeyFor(QChar latin, bool shiftHeld)
{
    if (latin == QLatin1Char(' '))
        return shiftHeld ? QString(QChar(ZeroWidthNonJoiner)) : QString();
    const auto it = layout().constFind(latin);
    return it == layout().constEnd() ? QString() : QString(*it);
}

QString toPersianLayout(const QString &latin)
{
    QString out;
    out.reserve(latin.size());
    for (const QChar ch : latin) {
        const QString mapped = persianKeyFor(ch);
        out += mapped.isEmpty() ? QString(ch) : mapped;
    }
    return out;
}

bool takesPersianTyping(const QWidget *widget)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
        return !edit->isReadOnly() && edit->echoMode() == QLineEdit::Normal;
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return !plain->isReadOnly();
    if (const auto *rich = qobject_cast<const QTextEdit *>(widget))
        return !rich->isReadOnly();
    if (const auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->isEditable();
    return false;
}

PersianKeyboard::PersianKeyboard(QObject *parent) : QObject(parent) {}

PersianKeyboard::~PersianKeyboard()
{
    setActive(false);
}

void PersianKeyboard::setActive(bool active)
{
    if (active == m_active || !qApp)
        return;
    m_active = active;
    if (active)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool PersianKeyboard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || m_forwarding || !watched->isWidgetType())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (!takesPersianTyping(static_cast<QWidget *>(watched)))
        return false;
    const QString mapped = persianKeyFor(latinOf(key), key->modifiers() & Qt::ShiftModifier);
    if (mapped.isEmpty())
        return false;
    // The box gets the same key carrying the Persian character, so it behaves as if typed.
    QKeyEvent persian(QEvent::KeyPress, key->key(), key->modifiers(), mapped, key->isAutoRepeat(), key->count());
    m_forwarding = true;
    QCoreApplication::sendEvent(watched, &persian);
    m_forwarding = false;
    return true;
}

} // namespace tavo::widgets
