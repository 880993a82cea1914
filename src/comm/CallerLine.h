#pragma once
// The caller-identification device's byte stream, read as lines.
//
// Line protocol (what the reader accepts from the serial port, 1200 baud, 8 data bits):
//
//   * One call is one line of ASCII text ended by CR, LF or CR LF.
//   * The line names the telephone line and the caller's number, in either of two forms:
//       L3 02188776655                      the line ("L" and 1 to 8), a separator, the number
//       LINE=3 DATE=1213 TIME=0745 NMBR=02188776655
//                                           named fields in any order, as caller-ID units commonly
//                                           send them ("=" or ":" after the name, spaces allowed);
//                                           without a LINE field the call is on line 1
//   * The number is 3 to 20 digits; spaces, dashes, dots and brackets inside it and a leading "+"
//     are allowed ("+98 912-123 4567").
//   * "RING", "OK", an empty line, a number withheld ("P", "O", "PRIVATE") and anything else are
//     ignored. A byte outside printable ASCII (noise on the wire) is dropped; a line longer than
//     MaxLineLength bytes is dropped whole, up to its end. A partial line waits for the rest.
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace tavo::comm {

// One call as the device reported it.
struct IncomingCall {
    int line = 1;        // 1 to 8
    QString number;      // ASCII digits, with a leading "+" when the device sent one
    QString key;         // the exchange's own name of the call, the same on every seat; empty from a serial unit

    QString lineName() const { return QStringLiteral("L%1").arg(line); }
    bool operator==(const IncomingCall &) const = default;
};

// One complete line, or nothing when it is not a call.
std::optional<IncomingCall> parseCallerLine(const QString &line);

class CallerLineReader {
public:
    static constexpr int MaxLineLength = 160;

    // Takes the bytes that arrived and returns the calls completed by them.
    QList<IncomingCall> feed(const QByteArray &bytes);

private:
    QByteArray m_pending;
    bool m_overlong = false;   // the current line went past MaxLineLength: drop it up to its end
};

} // namespace tavo::comm
