#include "SelfContainedSvg.h"

#include <QBuffer>
#include <QHash>
#include <QImageReader>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <optional>

#include "GzipText.h"

namespace SelfContainedSvg {

namespace {

void SetError(std::string* outError, const std::string& text) {
    if (outError != nullptr) *outError = text;
}

// Qt's SVG reader decodes the base64 text after the last "base64," of a data URI and reads whatever
// picture it holds, an SVG too; a data URI without base64 it does not read.
bool IsPictureOfItsOwn(QStringView uri) {
    const qsizetype base64 = uri.lastIndexOf(u"base64,");
    if (base64 < 0) return false;
    QByteArray payload = QByteArray::fromBase64(uri.mid(base64 + 7).toLatin1());
    if (GzipText::IsGzip(payload)) return false;
    QBuffer device(&payload);
    device.open(QIODevice::ReadOnly);
    return !QImageReader::imageFormat(&device).startsWith("svg");
}

// The link as it may stay, or nothing when it goes: one to a part of the picture, which no image can be (Qt
// reads an image's link as a file's name), or to a picture held in the link itself. A scheme is a scheme
// in any case, but Qt takes a link for data only when it begins "data" in lower case, and any other for a
// file's name: the scheme goes out in lower case.
std::optional<QString> KeptLink(QStringView element, QStringView link) {
    constexpr QStringView kData = u"data:";
    const QStringView trimmed = link.trimmed();
    if (trimmed.startsWith(u'#') && element != u"image") return trimmed.toString();
    if (trimmed.startsWith(kData, Qt::CaseInsensitive) && IsPictureOfItsOwn(trimmed))
        return kData.toString() + trimmed.mid(kData.size()).toString();
    return std::nullopt;
}

// The names of the entities referred to in text ("&name;"), each as often as it is referred to; character
// references are no entities.
template <typename Text, typename Visit>
void ForEachReference(const Text& text, Visit visit) {
    constexpr qsizetype kLongestName = 256;
    for (qsizetype at = text.indexOf('&'); at >= 0; at = text.indexOf('&', at + 1)) {
        const qsizetype end = text.indexOf(';', at + 1);
        if (end < 0) return;
        if (end - at - 1 <= kLongestName && text[at + 1] != '#') visit(text.mid(at + 1, end - at - 1));
    }
}

// What the document's text grows to as the reader expands its entities, counted before anything is
// expanded: the reader expands each reference in one piece, however many there are. Past kMaxTextBytes
// the count stops.
qsizetype ExpandedBytes(const QXmlStreamEntityDeclarations& entities, const QByteArray& text) {
    QHash<QString, QString> values;
    for (const QXmlStreamEntityDeclaration& entity : entities)
        values.insert(entity.name().toString(), entity.value().toString());
    QHash<QString, qsizetype> lengths;
    // An entity that refers to itself, at any depth, is an error the reader finds; it counts as too large.
    const auto lengthOf = [&](const auto& self, const QString& name, int depth) -> qsizetype {
        if (const auto known = lengths.constFind(name); known != lengths.constEnd()) return *known;
        const auto value = values.constFind(name);
        if (value == values.constEnd()) return 0;
        if (depth > values.size()) return kMaxTextBytes + 1;
        qsizetype length = value->size();
        ForEachReference(*value, [&](const QString& inner) {
            length = std::min(length + self(self, inner, depth + 1), kMaxTextBytes + 1);
        });
        lengths.insert(name, length);
        return length;
    };
    qsizetype bytes = text.size();
    ForEachReference(text, [&](const QByteArray& name) {
        const QString key = QString::fromUtf8(name);
        if (values.contains(key)) bytes = std::min(bytes + lengthOf(lengthOf, key, 0), kMaxTextBytes + 1);
    });
    return bytes;
}

std::string TooLargeText() {
    return "its text is too large: an SVG picture may hold at most " + std::to_string(kMaxTextBytes / (1024 * 1024)) +
           " MB of text";
}

// The parts of the picture counted as they are written out: every XML reader on the way (this one, and Qt's
// SVG reader after it) keeps a record of each part open around the one it reads, and Qt's keeps every part,
// so that a few kilobytes of compressed text ("<g><g><g>...") would hold gigabytes.
class CPartCount {
public:
    // Counts a part that starts; the reason in words when it goes past a bound.
    std::optional<std::string> Start() {
        if (++mDepth > kMaxDepth)
            return "its parts are nested too deeply: an SVG picture may nest them at most " +
                   std::to_string(kMaxDepth) + " deep";
        if (++mParts > kMaxParts)
            return "it has too many parts: an SVG picture may have at most " + std::to_string(kMaxParts);
        return std::nullopt;
    }
    void End() { --mDepth; }

private:
    int mDepth = 0;
    qsizetype mParts = 0;
};

void WriteStartElement(const QXmlStreamReader& reader, QXmlStreamWriter& writer) {
    // Names go out as they came, prefixes included: Qt's SVG reader asks for attributes by qualified name.
    writer.writeStartElement(reader.qualifiedName().toString());
    for (const QXmlStreamNamespaceDeclaration& declaration : reader.namespaceDeclarations()) {
        const QString prefix = declaration.prefix().toString();
        writer.writeAttribute(prefix.isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + prefix,
                              declaration.namespaceUri().toString());
    }
    for (const QXmlStreamAttribute& attribute : reader.attributes()) {
        if (attribute.name() != u"href") {
            writer.writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
        } else if (const std::optional<QString> link = KeptLink(reader.name(), attribute.value())) {
            writer.writeAttribute(attribute.qualifiedName().toString(), *link);
        }
    }
}

}  // namespace

QByteArray Of(const QByteArray& svgText, std::string* outError) {
    if (svgText.size() > kMaxTextBytes) {
        SetError(outError, TooLargeText());
        return {};
    }
    QByteArray text;
    QBuffer out(&text);
    out.open(QIODevice::WriteOnly);
    QXmlStreamWriter writer(&out);
    QXmlStreamReader reader(svgText);
    CPartCount parts;
    writer.writeStartDocument();
    while (!reader.atEnd() && text.size() <= kMaxTextBytes) {
        switch (reader.readNext()) {
            case QXmlStreamReader::DTD:
                if (ExpandedBytes(reader.entityDeclarations(), svgText) > kMaxTextBytes) {
                    SetError(outError, TooLargeText());
                    return {};
                }
                break;
            case QXmlStreamReader::StartElement:
                if (const std::optional<std::string> tooMany = parts.Start()) {
                    SetError(outError, *tooMany);
                    return {};
                }
                WriteStartElement(reader, writer);
                break;
            case QXmlStreamReader::EndElement:
                parts.End();
                writer.writeEndElement();
                break;
            case QXmlStreamReader::Characters:
                if (reader.isCDATA()) {
                    writer.writeCDATA(reader.text().toString());
                } else {
                    writer.writeCharacters(reader.text().toString());
                }
                break;
            default:
                // The rest of the document type (its entities are expanded where used), processing instructions,
                // comments and entities left unexpanded: nothing a picture draws.
                break;
        }
    }
    if (reader.hasError()) {
        SetError(outError, "the picture's data is damaged or incomplete");
        return {};
    }
    writer.writeEndDocument();
    if (text.size() > kMaxTextBytes) {
        SetError(outError, TooLargeText());
        return {};
    }
    return text;
}

}  // namespace SelfContainedSvg
