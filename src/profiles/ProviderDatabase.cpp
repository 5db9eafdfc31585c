/*
 * Reads the providers' XML in one forward pass into nested vectors of countries, providers and
 * plans. Each element's Read function is entered on its start tag and leaves the reader on the
 * matching end tag, so the caller's loop goes on with the next sibling; an unwanted child must be
 * skipped whole to keep this true. These functions do not check for errors: an error stays in the
 * reader, ends the loops, and is looked at by ParseProviderDatabase.
 */
#include "profiles/ProviderDatabase.h"

#include <QFile>
#include <QXmlStreamReader>
#include <optional>

namespace tovisk::profiles {
namespace {

// The database's files are a few hundred kilobytes; anything far larger is not the database.
constexpr qint64 kMaxDatabaseBytes = 16 * 1024 * 1024;

std::string Trimmed(QStringView text) {
    return text.trimmed().toString().toStdString();
}

// A missing attribute gives an empty string, the same as an empty one.
std::string Attribute(const QXmlStreamReader& xml, const char* name) {
    return Trimmed(xml.attributes().value(QLatin1StringView(name)));
}

// A <name> element: the one without xml:lang is the English one, the others are translations.
void ReadName(QXmlStreamReader& xml, std::string& name) {
    // Asked first, because reading the text moves the reader off the start tag and its attributes.
    const bool translated = xml.attributes().hasAttribute(QLatin1StringView("xml:lang"));
    std::string text = Trimmed(xml.readElementText(QXmlStreamReader::IncludeChildElements));
    // A translation fills only an empty name, while the untranslated one replaces what is there:
    // "Deutschland" and "Germany" end as "Germany" in either order.
    if (!translated || name.empty()) {
        name = std::move(text);
    }
}

Plan ReadApn(QXmlStreamReader& xml) {
    Plan plan;
    plan.apn = Attribute(xml, "value");
    while (xml.readNextStartElement()) {
        const QStringView element = xml.name();
        if (element == u"name") {
            ReadName(xml, plan.name);
        } else if (element == u"usage") {
            plan.usage = Attribute(xml, "type");
            xml.skipCurrentElement();
        } else if (element == u"username") {
            // Without IncludeChildElements a nested element raises a reader error, which fails the
            // whole database.
            plan.username = Trimmed(xml.readElementText());
        } else if (element == u"password") {
            plan.password = Trimmed(xml.readElementText());
        } else {
            xml.skipCurrentElement();
        }
    }
    return plan;
}

// A balance check may be a USSD code, a number to ring or a text to send; only the code is of use
// here, and the first one is the provider's main one.
void ReadBalanceCheck(QXmlStreamReader& xml, std::string& code) {
    while (xml.readNextStartElement()) {
        // Once a code is held, from this check or an earlier one of the same provider, further
        // codes are skipped.
        if (xml.name() == u"ussd" && code.empty()) {
            code = Trimmed(xml.readElementText());
        } else {
            xml.skipCurrentElement();
        }
    }
}

void ReadGsm(QXmlStreamReader& xml, Provider& provider) {
    while (xml.readNextStartElement()) {
        const QStringView element = xml.name();
        if (element == u"network-id") {
            provider.networks.push_back({Attribute(xml, "mcc"), Attribute(xml, "mnc")});
            xml.skipCurrentElement();
        } else if (element == u"apn") {
            provider.plans.push_back(ReadApn(xml));
        } else if (element == u"balance-check") {
            ReadBalanceCheck(xml, provider.balanceUssd);
        } else {
            xml.skipCurrentElement();
        }
    }
}

// A provider with a <gsm> part; nothing for a CDMA-only one.
std::optional<Provider> ReadProvider(QXmlStreamReader& xml) {
    Provider provider;
    bool gsm = false;
    while (xml.readNextStartElement()) {
        const QStringView element = xml.name();
        if (element == u"name") {
            ReadName(xml, provider.name);
        } else if (element == u"gsm") {
            gsm = true;
            ReadGsm(xml, provider);
        } else {
            xml.skipCurrentElement();
        }
    }
    // The flag decides, not the lists: a provider with an empty gsm element is kept.
    if (!gsm) {
        return std::nullopt;
    }
    return provider;
}

Country ReadCountry(QXmlStreamReader& xml) {
    Country country;
    country.code = Attribute(xml, "code");
    while (xml.readNextStartElement()) {
        const QStringView element = xml.name();
        if (element == u"name") {
            ReadName(xml, country.name);
        } else if (element == u"provider") {
            // A country whose providers are all left out stays in the list with none.
            if (std::optional<Provider> provider = ReadProvider(xml)) {
                country.providers.push_back(std::move(*provider));
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    return country;
}

std::string ErrorText(const QXmlStreamReader& xml) {
    return "line " + std::to_string(xml.lineNumber()) + ", column " + std::to_string(xml.columnNumber()) +
           ": " + xml.errorString().toStdString();
}

}  // namespace

ProviderDatabase ParseProviderDatabase(std::string_view text) {
    ProviderDatabase database;
    // QByteArray copies the text, so the view needs no terminating zero.
    QXmlStreamReader xml(QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    // Empty input ends here with the reader's own error; XML that opens with another root gets the
    // fixed words.
    if (!xml.readNextStartElement() || xml.name() != u"serviceproviders") {
        database.error =
            xml.hasError() ? ErrorText(xml) : "not a providers' database (no <serviceproviders>)";
        return database;
    }
    // The loop ends the same way at the root's end tag and at an error, so its end alone does not
    // prove a whole file.
    while (xml.readNextStartElement()) {
        if (xml.name() == u"country") {
            database.countries.push_back(ReadCountry(xml));
        } else {
            xml.skipCurrentElement();
        }
    }
    // The document must end cleanly too: a cut file is an error, not a shorter database.
    while (!xml.atEnd() && !xml.hasError()) {
        xml.readNext();
    }
    if (xml.hasError()) {
        // Countries read before the error are already in the list and have to go.
        database.countries.clear();
        database.error = ErrorText(xml);
    }
    return database;
}

ProviderDatabase LoadProviderDatabase(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        return {{}, path + ": " + file.errorString().toStdString()};
    }
    // Checked before readAll, so an oversized file is not loaded into memory; exactly 16 MiB still
    // passes.
    if (file.size() > kMaxDatabaseBytes) {
        return {{}, path + ": too large for the providers' database"};
    }
    const QByteArray bytes = file.readAll();
    ProviderDatabase database = ParseProviderDatabase(std::string_view(bytes.constData(), bytes.size()));
    if (!database.error.empty()) {
        database.error = path + ": " + database.error;
    }
    return database;
}

}  // namespace tovisk::profiles
