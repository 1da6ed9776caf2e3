/*
 * Reads and writes the INI configuration file and the language file. The free functions find a
 * program file whatever its letter case and read one key, cut like a fixed profile buffer. Config
 * holds the two paths and two caches: whether [Data] kurzEuro is present, and the parsed language
 * file. Both caches are dropped when their file is replaced, and the rate cache also at every
 * write. Reads that must tell a missing key from an empty value pass the sentinel as the default.
 */
#include "core/ConfigAccess.h"

#include "platform/ProfileFile.h"
#include "platform/TextCodec.h"
#include "platform/TextFiles.h"

#include <QFile>
#include <QFileInfo>

namespace trv {

std::filesystem::path souborProgramu(const std::filesystem::path& folder, const QString& name) {
    // When no name in the folder matches in any letter case, the exact name joined to the folder
    // is returned.
    return TextFiles::findCaseInsensitive(folder, name).value_or(folder / TextFiles::toPath(name));
}

namespace {

// What a fixed-size profile buffer hands back: the text up to a NUL character, at most `max` characters.
QString cutToBuffer(const QString& value, qsizetype max) {
    // For example, "abc\0def" gives "abc", and a 300-character value without NUL gives its first
    // 254 characters when max is 254.
    qsizetype end = value.indexOf(QChar(u'\0'));
    if (end < 0)
        end = value.size();
    return value.left(std::min(end, max));
}

// A read that got the sentinel back found no such key.
std::optional<QString> unlessSentinel(const QString& value) {
    // Checked with startsWith, so a stored value that merely begins with the sentinel text is also
    // taken as missing.
    if (value.startsWith(kMissingSentinel))
        return std::nullopt;
    return value;
}

} // namespace

QString CtiINI(const QString& section, const QString& key, const QString& def, const std::filesystem::path& file) {
    return cutToBuffer(ProfileFile::read(file, section, key, def), kIniValueMax);
}

QString CtiINI2(const QString& section, const QString& key, const QString& def, const std::filesystem::path& file) {
    return CtiINI(section, key, def, file);
}

Config::Config(std::filesystem::path iniFile, std::filesystem::path languageFile)
    : m_iniFile(std::move(iniFile)), m_languageFile(std::move(languageFile)) {}

void Config::setIniFile(std::filesystem::path file) {
    m_iniFile = std::move(file);
    // A different file may or may not hold kurzEuro, so the remembered answer no longer applies.
    m_rate = RateCache{};
}

void Config::setLanguageFile(std::filesystem::path file) {
    m_languageFile = std::move(file);
    m_cache = LanguageCache{};
}

QString Config::CtiKonfig(const QString& section, const QString& key, const QString& def) const {
    return CtiINI(section, key, def, m_iniFile);
}

std::optional<QString> Config::ctiSentinel(const QString& section, const QString& key) const {
    return unlessSentinel(cutToBuffer(ProfileFile::read(m_iniFile, section, key, kMissingSentinel), kSentinelValueMax));
}

std::optional<QString> Config::ctiCele(const QString& section, const QString& key) const {
    return unlessSentinel(ProfileFile::read(m_iniFile, section, key, kMissingSentinel));
}

Status Config::zapis(const QString& section, const QString& key, const QString& value) const {
    // Dropped before the write, so the next maKurzEuro reads the file again even when this write
    // fails.
    m_rate = RateCache{};
    return ProfileFile::write(m_iniFile, section, key, value);
}

Status Config::zapis(const QList<ProfileFile::Entry>& keys) const {
    m_rate = RateCache{};
    return ProfileFile::write(m_iniFile, keys);
}

QString Config::chybaZnaku(const QString& co, const QString& text) const {
    return TextFiles::boxRefusal(co, text, m_iniFile, ProfileFile::encoding(m_iniFile));
}

bool Config::maKurzEuro() const {
    // Only a present rate looked at less than a second ago skips the file; a missing rate always
    // goes on to read it.
    if (m_rate.present && m_rate.checked.isValid() && m_rate.checked.elapsed() < 1000)
        return true;
    const QFileInfo info(TextFiles::toQString(m_iniFile));
    // A missing file gives size -1 and an invalid time, so its later creation counts as a change.
    const qint64 size = info.exists() ? info.size() : -1;
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    if (!m_rate.present || size != m_rate.size || modified != m_rate.modified) {
        m_rate = RateCache{};
        m_rate.present = ctiSentinel(QStringLiteral("Data"), QStringLiteral("kurzEuro")).has_value();
        m_rate.size = size;
        m_rate.modified = modified;
    }
    // Restarted at every look at the file, also when nothing had changed.
    m_rate.checked.start();
    return m_rate.present;
}

const IniDocument* Config::languageDocument() const {
    QFile file(TextFiles::toQString(m_languageFile));
    // Clearing the cache means that a file that comes back later is parsed afresh.
    if (m_languageFile.empty() || !file.open(QIODevice::ReadOnly)) {
        m_cache = LanguageCache{};
        return nullptr;
    }
    const QByteArray bytes = file.readAll();
    // The file is read whole at every call; only the parsing is saved while the bytes match.
    if (!m_cache.loaded || bytes != m_cache.bytes)
        m_cache = LanguageCache{bytes, IniDocument::fromBytes(bytes), true};
    return &m_cache.document;
}

QString Config::DejText(const QString& section, const QString& key) const {
    // A missing or unreadable language file leaves blank captions, never an error.
    static const QString missing = QStringLiteral(" ");
    const IniDocument* doc = languageDocument();
    if (!doc)
        return missing;
    const std::optional<QString> text = doc->value(section, key);
    if (!text)
        return missing;
    // Cut like a CtiINI value.
    return cutToBuffer(*text, kIniValueMax);
}

} // namespace trv
