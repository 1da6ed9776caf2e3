/*
 * Translates receipt end modes to and from their texts, and keeps a package's codes in reading
 * order with a per-text count. Works out an open package's codes and value from the voucher types.
 * Derives a receipt file's package file name, and the name of an open package's own file.
 */
#include "core/Receipt.h"

#include "core/CColStrav.h"
#include "core/CPolozka.h"
#include "platform/TextFiles.h"

#include <QSet>

namespace trv {

namespace {
const QString kOpenPackageSuffix = QStringLiteral(".kody");
} // namespace

KonecPrijmu konecPodleRezimu(const QString& mode) {
    if (mode == QLatin1String("STD"))
        return KonecPrijmu::Std;
    if (mode == QLatin1String("AUT"))
        return KonecPrijmu::Aut;
    // Any other text, the empty one and "std" included, maps to Jiny. textKonce gives "JINY" back
    // for it, so such a mode does not round-trip.
    return KonecPrijmu::Jiny;
}

QString textKonce(KonecPrijmu konec) {
    switch (konec) {
    case KonecPrijmu::Std:
        return QStringLiteral("STD");
    case KonecPrijmu::Aut:
        return QStringLiteral("AUT");
    case KonecPrijmu::Jiny:
        break;
    }
    return QStringLiteral("JINY");
}

void PackageCodes::append(const QString& code) {
    m_codes.append(code);
    // The count per text lets contains answer without a scan. clear empties both members, so they
    // stay in step.
    ++m_count[code];
}

void PackageCodes::clear() {
    m_codes.clear();
    m_count.clear();
}

Result<OpenPackageContents> obsahBaliku(const CColStrav& types, const QString& noRead) {
    OpenPackageContents contents;
    QSet<QString> valued;
    for (const auto& type : types) {
        if (!type->Polozky)
            continue;
        for (const auto& item : *type->Polozky) {
            if (item->Kod == noRead)
                continue;
            contents.kody.append(item->Kod);
            // A code text read twice stands twice in kody but is valued once. For example,
            // readings A, A, B give three codes and the value A+B.
            if (valued.contains(item->Kod))
                continue;
            valued.insert(item->Kod);
            const Result<Currency> value = item->DejHodnotu(CPolozka::Report::Silent);
            // The first code that cannot be valued ends the whole computation with its error, and
            // no partial contents are returned.
            if (!value)
                return value.error();
            // plus gives no value when the sum would leave the money type's range.
            const std::optional<Currency> sum = contents.hodnota.plus(value.value());
            if (!sum)
                return Error{0, QStringLiteral("Hodnota otevřeného balíčku s kódem %1 překračuje největší částku, "
                                               "kterou program umí sečíst.")
                                    .arg(item->Kod)};
            contents.hodnota = *sum;
        }
    }
    return contents;
}

std::filesystem::path Receipt::journalFile() const {
    return doSouboruBaliku ? openPackageFile(soubor) : soubor;
}

QString Receipt::gDatovySoubor() const {
    return TextFiles::toQString(soubor.filename());
}

std::filesystem::path Receipt::lblSoubor() const {
    return vBalicich() ? balik.soubor : soubor;
}

std::filesystem::path packageFileBeside(const std::filesystem::path& file) {
    // A package file named in capitals is its own package file.
    if (TextFiles::toQString(file.extension()).compare(QStringLiteral(".bal"), Qt::CaseInsensitive) == 0)
        return file;
    // For example, "den.txt" becomes "den.bal".
    std::filesystem::path bal = file;
    return bal.replace_extension(".bal");
}

std::filesystem::path openPackageFile(const std::filesystem::path& packageFile) {
    std::filesystem::path file = packageFile;
    // The suffix is appended, not swapped in: "x.bal" gives "x.bal.kody", and packageFileOf strips
    // only ".kody", giving "x.bal" back.
    file += TextFiles::toPath(kOpenPackageSuffix);
    return file;
}

bool isOpenPackageFile(const std::filesystem::path& file) {
    // Only a name ending in ".bal.kody", in any letter case, counts. A ".kody" file beside another
    // file does not.
    return TextFiles::toQString(file.filename())
        .endsWith(QStringLiteral(".bal") + kOpenPackageSuffix, Qt::CaseInsensitive);
}

std::filesystem::path packageFileOf(const std::filesystem::path& openPackage) {
    std::filesystem::path file = openPackage;
    return file.replace_extension();
}

} // namespace trv
