// The answer of a desktop portal's request, read by the types the portal's
// interfaces document. Whoever owns the portal's name on the session bus may
// send anything, so every value's D-Bus signature is checked before it is
// read, and a value of another form counts as absent, with the reason.
#pragma once

#include <QDBusMessage>
#include <QString>
#include <QVariantMap>
#include <cstdint>
#include <optional>
#include <vector>

class CPortalAnswer {
public:
    // A screen-cast stream: its PipeWire node, and its place in the desktop where the portal gave one.
    struct SStream {
        std::uint32_t node = 0;
        std::optional<std::int32_t> left, top, width, height;
    };

    // The answer of a Response signal, a (ua{sv}); nothing and the reason when the signal has another form.
    static std::optional<CPortalAnswer> Read(const QDBusMessage& response, QString& outWhyNot);

    // 0: granted, 1: cancelled by the user, anything else: refused.
    std::uint32_t Code() const { return mCode; }

    std::optional<std::uint32_t> Number(const QString& key) const;  // u
    std::optional<QString> Text(const QString& key) const;          // s
    std::optional<QString> ObjectPath(const QString& key) const;    // o, or s as older portals send it
    // An a(ua{sv}) of streams, each with its position and size as (ii) where it has them.
    std::optional<std::vector<SStream>> Streams(const QString& key, QString& outWhyNot) const;

private:
    CPortalAnswer(std::uint32_t code, QVariantMap results) : mCode(code), mResults(std::move(results)) {}

    std::uint32_t mCode = 2;
    QVariantMap mResults;
};
