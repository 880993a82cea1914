#include "report/PdfSearchText.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace tavo::report {

namespace {

bool isShape(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 0xFB50 && u <= 0xFDFF) || (u >= 0xFE70 && u <= 0xFEFF);
}

bool isRightToLeftLetter(QChar c)
{
    return c.direction() == QChar::DirAL || c.direction() == QChar::DirR;
}

// ---- CMap -------------------------------------------------------------------------------------

struct Token {
    enum Kind { Hex, Word, Open, Close } kind;
    QByteArray text; // the hex digits or the word
    qsizetype start = 0, end = 0;
};

std::vector<Token> tokens(const QByteArray &s)
{
    std::vector<Token> out;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const char c = s.at(i);
        if (c == '%') { // a comment runs to the end of the line
            while (i < n && s.at(i) != '\n' && s.at(i) != '\r')
                ++i;
        } else if (c == '<' && i + 1 < n && s.at(i + 1) != '<') {
            const qsizetype close = s.indexOf('>', i);
            if (close < 0)
                return {};
            QByteArray hex;
            for (qsizetype k = i + 1; k < close; ++k) {
                if (!QChar::isSpace(uchar(s.at(k))))
                    hex += s.at(k);
            }
            out.push_back({Token::Hex, hex, i, close + 1});
            i = close + 1;
        } else if (c == '[' || c == ']') {
            out.push_back({c == '[' ? Token::Open : Token::Close, QByteArray(1, c), i, i + 1});
            ++i;
        } else if (QChar::isSpace(uchar(c))) {
            ++i;
        } else {
            const qsizetype start = i;
            while (i < n && !QChar::isSpace(uchar(s.at(i))) && s.at(i) != '<' && s.at(i) != '['
                   && s.at(i) != ']' && s.at(i) != '%')
                ++i;
            if (start == i) // "<<"
                i = std::min(n, i + 2);
            out.push_back({Token::Word, s.mid(start, i - start), start, i});
        }
    }
    return out;
}

bool hexValue(const QByteArray &hex, quint32 &value)
{
    if (hex.isEmpty() || hex.size() > 8)
        return false;
    bool ok = false;
    value = hex.toUInt(&ok, 16);
    return ok;
}

// UTF-16BE from hex digits.
bool hexText(const QByteArray &hex, QString &text)
{
    if (hex.size() % 4 != 0)
        return false;
    const QByteArray bytes = QByteArray::fromHex(hex);
    text.clear();
    for (qsizetype k = 0; k + 1 < bytes.size(); k += 2)
        text += QChar(ushort((uchar(bytes.at(k)) << 8) | uchar(bytes.at(k + 1))));
    return true;
}

QByteArray textHex(const QString &text)
{
    QByteArray out;
    for (QChar c : text)
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return out;
}

} // namespace

QString typedLetters(const QString &glyphText)
{
    QString out = glyphText;
    if (std::any_of(out.begin(), out.end(), isShape)) {
        out = out.normalized(QString::NormalizationForm_KC);
        // A reader gives the letters of one glyph back in the order they stand in its map and
        // then turns a right-to-left word round as a whole; letters mapped last to first come
        // back as typed.
        if (out.size() > 1 && std::all_of(out.begin(), out.end(), isRightToLeftLetter))
            std::reverse(out.begin(), out.end());
    }
    out.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return out;
}

QByteArray typedLettersCMap(const QByteArray &cmap)
{
    const std::vector<Token> t = tokens(cmap);
    std::map<quint32, QString> mapping;
    int codeDigits = 4;
    qsizetype first = -1, last = -1; // the byte span of every bfchar and bfrange section
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].kind != Token::Word)
            continue;
        const bool chars = t[i].text == "beginbfchar";
        const bool ranges = t[i].text == "beginbfrange";
        if (!chars && !ranges)
            continue;
        if (i == 0 || t[i - 1].kind != Token::Word)
            return cmap;
        if (first < 0)
            first = t[i - 1].start; // the section's count
        size_t k = i + 1;
        const QByteArray endWord = chars ? "endbfchar" : "endbfrange";
        while (k < t.size() && !(t[k].kind == Token::Word && t[k].text == endWord)) {
            quint32 lo = 0, hi = 0;
            if (t[k].kind != Token::Hex || !hexValue(t[k].text, lo))
                return cmap;
            codeDigits = std::max(codeDigits, int(t[k].text.size()));
            if (chars) {
                QString text;
                if (k + 1 >= t.size() || t[k + 1].kind != Token::Hex || !hexText(t[k + 1].text, text))
                    return cmap;
                mapping[lo] = text;
                k += 2;
                continue;
            }
            if (k + 2 >= t.size() || t[k + 1].kind != Token::Hex || !hexValue(t[k + 1].text, hi) || hi < lo
                || hi - lo > 0xFFFF)
                return cmap;
            if (t[k + 2].kind == Token::Hex) {
                QString base;
                if (!hexText(t[k + 2].text, base) || base.isEmpty())
                    return cmap;
                for (quint32 code = lo; code <= hi; ++code) {
                    QString text = base;
                    text.back() = QChar(ushort(base.back().unicode() + (code - lo)));
                    mapping[code] = text;
                }
                k += 3;
            } else if (t[k + 2].kind == Token::Open) {
                k += 3;
                for (quint32 code = lo; k < t.size() && t[k].kind == Token::Hex; ++k, ++code) {
                    QString text;
                    if (!hexText(t[k].text, text))
                        return cmap;
                    if (code <= hi)
                        mapping[code] = text;
                }
                if (k >= t.size() || t[k].kind != Token::Close)
                    return cmap;
                ++k;
            } else {
                return cmap;
            }
        }
        if (k >= t.size())
            return cmap;
        last = t[k].end;
        i = k;
    }
    if (first < 0)
        return cmap;

    // The maps come back as single mappings, at most a hundred to a section.
    QByteArray body;
    std::vector<std::pair<quint32, QString>> entries(mapping.begin(), mapping.end());
    for (size_t from = 0; from < entries.size(); from += 100) {
        const size_t to = std::min(entries.size(), from + 100);
        body += QByteArray::number(qulonglong(to - from)) + " beginbfchar\n";
        for (size_t k = from; k < to; ++k) {
            body += '<' + QByteArray::number(entries[k].first, 16).rightJustified(codeDigits, '0').toUpper() + "> <"
                  + textHex(typedLetters(entries[k].second)) + ">\n";
        }
        body += "endbfchar\n";
    }
    body.chop(1); // the line break after the last section is the one that followed it
    return cmap.left(first) + body + cmap.mid(last);
}

namespace {

// ---- PDF objects ------------------------------------------------------------------------------

qsizetype skipBlanks(const QByteArray &s, qsizetype i)
{
    while (i < s.size() && (QChar::isSpace(uchar(s.at(i))) || s.at(i) == '\0'))
        ++i;
    return i;
}

// A cross-reference entry: where an object starts.
struct XrefEntry {
    qint64 offset = 0;
    int generation = 0;
    bool inUse = false;
};

struct XrefSection {
    int first = 0;
    std::vector<XrefEntry> entries;
};

struct ParsedPdf {
    qsizetype xrefStart = 0;
    std::vector<XrefSection> sections;
    QByteArray trailer; // from "trailer" up to "startxref"
};

bool readInt(const QByteArray &s, qsizetype &i, qint64 &value)
{
    i = skipBlanks(s, i);
    const qsizetype start = i;
    while (i < s.size() && s.at(i) >= '0' && s.at(i) <= '9')
        ++i;
    if (i == start || i - start > 12)
        return false;
    value = s.mid(start, i - start).toLongLong();
    return true;
}

bool parseXref(const QByteArray &pdf, ParsedPdf &out)
{
    const qsizetype at = pdf.lastIndexOf("startxref");
    if (at < 0)
        return false;
    qsizetype i = at + 9;
    qint64 xref = 0;
    if (!readInt(pdf, i, xref) || xref <= 0 || xref >= at)
        return false;
    if (!pdf.mid(xref, 4).startsWith("xref"))
        return false; // a cross-reference stream
    out.xrefStart = qsizetype(xref);
    i = qsizetype(xref) + 4;
    for (;;) {
        i = skipBlanks(pdf, i);
        if (pdf.mid(i, 7) == "trailer")
            break;
        qint64 first = 0, count = 0;
        if (!readInt(pdf, i, first) || !readInt(pdf, i, count) || count > 10000000)
            return false;
        XrefSection section;
        section.first = int(first);
        for (qint64 k = 0; k < count; ++k) {
            qint64 offset = 0, generation = 0;
            if (!readInt(pdf, i, offset) || !readInt(pdf, i, generation))
                return false;
            i = skipBlanks(pdf, i);
            if (i >= pdf.size() || (pdf.at(i) != 'n' && pdf.at(i) != 'f'))
                return false;
            section.entries.push_back({offset, int(generation), pdf.at(i) == 'n'});
            ++i;
        }
        out.sections.push_back(std::move(section));
    }
    const qsizetype end = pdf.indexOf("startxref", i);
    if (end < 0)
        return false;
    out.trailer = pdf.mid(i, end - i);
    // An incremental update or an encrypted file is left alone.
    return !out.trailer.contains("/Prev") && !out.trailer.contains("/Encrypt");
}

// One object's dictionary text (before any stream), or empty.
QByteArray dictionaryAt(const QByteArray &pdf, qsizetype offset)
{
    const qsizetype open = pdf.indexOf("obj", offset);
    if (open < 0 || open - offset > 32)
        return {};
    const qsizetype stream = pdf.indexOf("stream", open);
    const qsizetype endobj = pdf.indexOf("endobj", open);
    if (endobj < 0)
        return {};
    const qsizetype end = stream >= 0 && stream < endobj ? stream : endobj;
    return pdf.mid(open + 3, end - open - 3);
}

struct Replacement {
    qsizetype start = 0, end = 0;
    QByteArray text;
};

std::optional<Replacement> rewriteToUnicode(const QByteArray &pdf, qint64 number, qint64 generation,
                                            const std::map<qint64, qint64> &offsets)
{
    const auto at = offsets.find(number);
    if (at == offsets.end())
        return std::nullopt;
    const qsizetype offset = qsizetype(at->second);
    const QByteArray dict = dictionaryAt(pdf, offset);
    if (dict.isEmpty())
        return std::nullopt;
    const qsizetype keyword = pdf.indexOf("stream", pdf.indexOf("obj", offset) + 3);
    qsizetype data = keyword + 6;
    if (pdf.mid(data, 2) == "\r\n")
        data += 2;
    else if (data < pdf.size() && (pdf.at(data) == '\n' || pdf.at(data) == '\r'))
        data += 1;
    else
        return std::nullopt;

    static const QRegularExpression lengthRe(QStringLiteral("/Length\\s+(\\d+)(?:\\s+(\\d+)\\s+R)?"));
    const auto lm = lengthRe.match(QString::fromLatin1(dict));
    if (!lm.hasMatch())
        return std::nullopt;
    qint64 length = lm.captured(1).toLongLong();
    if (lm.capturedStart(2) >= 0) { // an indirect length
        const auto len = offsets.find(length);
        if (len == offsets.end())
            return std::nullopt;
        qsizetype i = pdf.indexOf("obj", qsizetype(len->second)) + 3;
        if (!readInt(pdf, i, length))
            return std::nullopt;
    }
    if (length < 0 || data + length > pdf.size())
        return std::nullopt;
    const qsizetype after = skipBlanks(pdf, data + qsizetype(length));
    if (pdf.mid(after, 9) != "endstream")
        return std::nullopt;
    const qsizetype endobj = skipBlanks(pdf, after + 9);
    if (pdf.mid(endobj, 6) != "endobj")
        return std::nullopt;

    QByteArray cmap = pdf.mid(data, qsizetype(length));
    static const QRegularExpression flateRe(QStringLiteral("/Filter\\s*(?:/FlateDecode|\\[\\s*/FlateDecode\\s*\\])"));
    const bool compressed = dict.contains("/Filter");
    if (compressed) {
        // Only a plain Flate stream is read; anything else stays as it is.
        if (!flateRe.match(QString::fromLatin1(dict)).hasMatch() || dict.contains("/DecodeParms")
            || dict.count("/Filter") != 1)
            return std::nullopt;
        // qUncompress takes the expected size first; it grows its buffer as needed.
        QByteArray framed(4, '\0');
        const quint32 hint = quint32(std::min<qint64>(length * 8 + 1024, 1 << 24));
        framed[0] = char(hint >> 24);
        framed[1] = char(hint >> 16);
        framed[2] = char(hint >> 8);
        framed[3] = char(hint);
        cmap = qUncompress(framed + cmap);
        if (cmap.isEmpty())
            return std::nullopt;
    }
    const QByteArray rewritten = typedLettersCMap(cmap);
    if (rewritten == cmap)
        return std::nullopt;
    const QByteArray payload = compressed ? qCompress(rewritten).mid(4) : rewritten;
    QByteArray text = QByteArray::number(number) + ' ' + QByteArray::number(generation) + " obj\n<< /Length "
                    + QByteArray::number(payload.size()) + (compressed ? " /Filter /FlateDecode" : "")
                    + " >>\nstream\n" + payload + "\nendstream\nendobj";
    return Replacement{offset, endobj + 6, text};
}

} // namespace

QByteArray withTypedLetters(const QByteArray &pdf)
{
    ParsedPdf parsed;
    if (!pdf.startsWith("%PDF-") || !parseXref(pdf, parsed))
        return pdf;
    std::map<qint64, qint64> offsets; // object number -> offset
    std::map<qint64, qint64> generations;
    for (const XrefSection &section : parsed.sections) {
        for (size_t k = 0; k < section.entries.size(); ++k) {
            const XrefEntry &e = section.entries[k];
            if (!e.inUse || e.offset <= 0 || e.offset >= parsed.xrefStart)
                continue;
            offsets[section.first + qint64(k)] = e.offset;
            generations[section.first + qint64(k)] = e.generation;
        }
    }
    static const QRegularExpression toUnicode(QStringLiteral("/ToUnicode\\s+(\\d+)\\s+(\\d+)\\s+R"));
    std::map<qint64, qint64> maps; // the ToUnicode objects, each once
    for (const auto &[number, offset] : offsets) {
        const QByteArray dict = dictionaryAt(pdf, qsizetype(offset));
        if (!dict.contains("/ToUnicode"))
            continue;
        const auto m = toUnicode.match(QString::fromLatin1(dict));
        if (m.hasMatch())
            maps[m.captured(1).toLongLong()] = m.captured(2).toLongLong();
    }
    std::vector<Replacement> replacements;
    for (const auto &[number, generation] : maps) {
        if (generations.count(number) == 0 || generations[number] != generation)
            continue;
        if (auto r = rewriteToUnicode(pdf, number, generation, offsets))
            replacements.push_back(std::move(*r));
    }
    if (replacements.empty())
        return pdf;
    std::sort(replacements.begin(), replacements.end(),
              [](const Replacement &a, const Replacement &b) { return a.start < b.start; });
    for (size_t k = 1; k < replacements.size(); ++k) {
        if (replacements[k].start < replacements[k - 1].end)
            return pdf;
    }

    QByteArray out;
    out.reserve(pdf.size() + 4096);
    // Where each original byte offset lands: the sum of the changes before it.
    std::vector<std::pair<qsizetype, qsizetype>> shifts; // (original start, shift after it)
    qsizetype copied = 0, shift = 0;
    for (const Replacement &r : replacements) {
        out += pdf.mid(copied, r.start - copied);
        out += r.text;
        copied = r.end;
        shift += r.text.size() - (r.end - r.start);
        shifts.emplace_back(r.start, shift);
    }
    out += pdf.mid(copied, parsed.xrefStart - copied);
    auto moved = [&shifts](qint64 offset) {
        qsizetype s = 0;
        for (const auto &[start, after] : shifts) {
            if (start < offset)
                s = after;
        }
        return offset + s;
    };
    const qsizetype xref = out.size();
    out += "xref\n";
    for (const XrefSection &section : parsed.sections) {
        out += QByteArray::number(section.first) + ' ' + QByteArray::number(qulonglong(section.entries.size()))
             + '\n';
        for (const XrefEntry &e : section.entries) {
            const qint64 offset = e.inUse && e.offset < parsed.xrefStart ? moved(e.offset) : e.offset;
            out += QByteArray::number(offset).rightJustified(10, '0') + ' '
                 + QByteArray::number(e.generation).rightJustified(5, '0') + (e.inUse ? " n \n" : " f \n");
        }
    }
    out += parsed.trailer;
    out += "startxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

Status makeTextTyped(const QString &pdfPath)
{
    const QString cannotSave =
        QStringLiteral("امکان ذخيره فايل  '%1'  وجود ندارد.").arg(QFileInfo(pdfPath).fileName());
    QFile in(pdfPath);
    if (!in.open(QIODevice::ReadOnly))
        return Status::failure(cannotSave, in.errorString());
    const QByteArray pdf = in.readAll();
    in.close();
    const QByteArray typed = withTypedLetters(pdf);
    if (typed == pdf)
        return Status::success();
    QSaveFile out(pdfPath);
    if (!out.open(QIODevice::WriteOnly) || out.write(typed) != typed.size() || !out.commit())
        return Status::failure(cannotSave, out.errorString());
    return Status::success();
}

} // namespace tavo::report
