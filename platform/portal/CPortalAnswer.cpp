/*
 * Unpacks a desktop portal's D-Bus response into typed values. Read accepts only a message of
 * signature (ua{sv}) and keeps its number and its map of results; the getters then look up a key
 * in that map and compare the value's D-Bus signature before converting it. A missing key has an
 * empty signature, so it answers nullopt just like a value of the wrong type.
 */
#include "CPortalAnswer.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>

namespace {

// The D-Bus signature of a value as QtDBus hands it over: a demarshalled complex value knows its own; a basic
// one has the signature of its Qt type.
QString SignatureOf(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<QDBusArgument>())
        return value.value<QDBusArgument>().currentSignature();
    const char* signature = QDBusMetaType::typeToSignature(value.metaType());
    return signature != nullptr ? QString::fromLatin1(signature) : QString();
}

// An (ii) pair; nothing for a value of another form.
std::optional<std::pair<std::int32_t, std::int32_t>> ReadPair(const QVariant& value) {
    // Checked before reading, since an argument of another form would not yield two integers.
    if (SignatureOf(value) != QLatin1String("(ii)")) return std::nullopt;
    const QDBusArgument pair = value.value<QDBusArgument>();
    int first = 0, second = 0;
    pair.beginStructure();
    pair >> first >> second;
    pair.endStructure();
    return std::pair{first, second};
}

}  // namespace

std::optional<CPortalAnswer> CPortalAnswer::Read(const QDBusMessage& response, QString& outWhyNot) {
    if (response.signature() != QLatin1String("ua{sv}")) {
        // A D-Bus signature may run to 255 characters; the message takes at most 60.
        outWhyNot = "the portal answered with values of type (" + response.signature().left(60) + "), not (ua{sv})";
        return std::nullopt;
    }
    const QVariantList arguments = response.arguments();
    // The signature check above guarantees two arguments, so both indexes exist.
    return CPortalAnswer(arguments[0].toUInt(), qdbus_cast<QVariantMap>(arguments[1]));
}

std::optional<std::uint32_t> CPortalAnswer::Number(const QString& key) const {
    const QVariant value = mResults.value(key);
    // Without this check toUInt would answer 0 for a missing key, which could not be told from a
    // real 0.
    if (SignatureOf(value) != QLatin1String("u")) return std::nullopt;
    return value.toUInt();
}

std::optional<QString> CPortalAnswer::Text(const QString& key) const {
    const QVariant value = mResults.value(key);
    if (SignatureOf(value) != QLatin1String("s")) return std::nullopt;
    return value.toString();
}

std::optional<QString> CPortalAnswer::ObjectPath(const QString& key) const {
    const QVariant value = mResults.value(key);
    const QString signature = SignatureOf(value);
    if (signature == QLatin1String("o")) return value.value<QDBusObjectPath>().path();
    // A plain string is taken too and handed on as it came.
    if (signature == QLatin1String("s")) return value.toString();
    return std::nullopt;
}

std::optional<std::vector<CPortalAnswer::SStream>> CPortalAnswer::Streams(const QString& key,
                                                                          QString& outWhyNot) const {
    const QVariant value = mResults.value(key);
    const QString signature = SignatureOf(value);
    if (signature != QLatin1String("a(ua{sv})")) {
        outWhyNot = "the portal's " + key + " are of type " + (signature.isEmpty() ? "none" : signature.left(60)) +
                    ", not a(ua{sv})";
        return std::nullopt;
    }
    std::vector<SStream> streams;
    const QDBusArgument list = value.value<QDBusArgument>();
    list.beginArray();
    // Elements are read in wire order, the node before its properties, and each structure must be
    // ended before the next begins. An empty array gives an empty vector, not nullopt.
    while (!list.atEnd()) {
        SStream stream;
        QVariantMap properties;
        list.beginStructure();
        list >> stream.node >> properties;
        list.endStructure();
        // Position and size are optional: without a fitting pair the stream keeps the values it
        // was made with. A position of (1920, 0) sets left to 1920 and top to 0.
        if (const auto position = ReadPair(properties.value(QStringLiteral("position")))) {
            stream.left = position->first;
            stream.top = position->second;
        }
        if (const auto size = ReadPair(properties.value(QStringLiteral("size")))) {
            stream.width = size->first;
            stream.height = size->second;
        }
        streams.push_back(stream);
    }
    list.endArray();
    return streams;
}
