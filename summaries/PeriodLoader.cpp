/*
 * Loads the stored files of a period into a PeriodState's collections, telling a Progress as it
 * goes and turning a cancel into a failure with Progress::cancelledText(). Each public operation
 * clears m_obdobiNacteno and runs its steps: start makes a fresh collection and records the dates,
 * souboryObdobi picks the files, nactiSoubory books each file's codes through StoredCodeBooking,
 * and a repeat filter treats the later readings. oznac then marks the period loaded only when
 * those steps and sumsFit all succeed. One Steps value counts files across the period files and
 * the package files, so a single progress spans both, and again() repeats a step while a long file
 * or a filter runs.
 */
#include "summaries/PeriodLoader.h"

#include "core/AppState.h"
#include "core/Booking.h"
#include "core/CColStrav.h"
#include "core/CStrav.h"
#include "core/ReceiptFileGuard.h"
#include "core/SettingsLoader.h"
#include "core/StatementLine.h"
#include "platform/Conventions.h"
#include "platform/FolderListing.h"
#include "platform/Progress.h"
#include "platform/TextFiles.h"
#include "summaries/PeriodFileOps.h"
#include "summaries/PeriodResult.h"
#include "summaries/StoredCodeBooking.h"

#include <map>

#include <algorithm>

namespace trv {

// Statement files give each line's fields from codeField on, split at the separator: the first is
// the code and the second, when found, its value, and a line with no field is skipped. Every other
// kind reads each trimmed, non-empty line as a code with no value.
Status readStoredFile(const std::filesystem::path& file, PeriodFile::Kind kind, const QString& separator, int codeField,
                      const StoredLineSink& book, const std::function<bool()>& going) {
    const QByteArray sep = separator.toUtf8();
    const std::string_view sepView(sep.constData(), size_t(sep.size()));
    const auto bookLines = [&](std::string_view text) {
        if (kind == PeriodFile::Kind::Statement) {
            StatementLine::forEachLine(text, [&](std::string_view line) {
                std::string_view fields[2];
                const int found = StatementLine::fieldsAt(line, sepView, codeField, fields, 2);
                if (found > 0)
                    book(fields[0], found > 1 ? std::optional(fields[1]) : std::nullopt);
            });
        } else {
            StatementLine::forEachLine(text, [&](std::string_view line) {
                const std::string_view code = StatementLine::trimmed(line);
                if (!code.empty())
                    book(code, std::nullopt);
            });
        }
    };
    std::error_code ec;
    // Pieces are used only when there is a `going` and the file is larger than one piece. Without
    // a progress, `going` is empty, so even a large file is read at once.
    if (going && qint64(std::filesystem::file_size(file, ec)) > StatementLine::kPieceSize && !ec) {
        // The piece callback always goes on: only `going` can stop the read between pieces.
        return StatementLine::forEachPiece(
            file,
            [&](std::string_view text) {
                bookLines(text);
                return true;
            },
            StatementLine::kPieceSize, going);
    }
    // A file of one piece is read at once: a month holds thousands of them.
    const auto bytes = StatementLine::readUtf8(file);
    if (!bytes.ok())
        return bytes.error();
    // The whole file is booked from one buffer.
    bookLines(std::string_view(bytes.value().constData(), size_t(bytes.value().size())));
    return Status::success();
}

PeriodLoader::PeriodLoader(const PeriodServices& services) : m_services(services) {}

Result<PeriodCollection> PeriodLoader::novaKolekce(bool groups) const {
    return nactiKolekciObdobi(m_services.state, m_services.prompts, m_services.clock, groups);
}

Status PeriodLoader::start(PeriodState& state, const PeriodChoice& choice) {
    // gFSkupiny decides whether the collection is built with groups. Package collections are
    // always built without them.
    auto col = novaKolekce(m_services.state.sw.gFSkupiny);
    if (!col.ok())
        return col.error();
    state.m_col = std::move(col).value();
    state.m_datumOd = choice.datumOd;
    state.m_datumDo = choice.datumDo;
    return Status::success();
}

// The step is told before it is counted: with three files the progress hears 0, 1 and 2 of 3, and
// konec then tells 3 of 3. After the call, done - 1 is the file being read. With no progress the
// call always goes on.
bool PeriodLoader::Steps::next(Progress* progress) {
    const bool going = !progress || progress->step(done, total);
    ++done;
    return going;
}

// Gives an empty function when there is no progress, which readers test before calling. Otherwise
// it re-tells the same step `at` each time it is asked.
std::function<bool()> PeriodLoader::Steps::again(Progress* progress, qint64 at) const {
    if (!progress)
        return {};
    return [progress, at, total = total] { return progress->step(at, total); };
}

std::function<bool()> PeriodLoader::naming() const {
    Progress* progress = m_services.progress;
    if (!progress)
        return {};
    // A step of 0 of 0 carries no count: it keeps the window answering while names are listed or
    // sizes asked for.
    return [progress] { return progress->step(0, 0); };
}

Status PeriodLoader::nacti(PeriodCollection& into, const std::vector<PeriodFile>& files, const PeriodChoice& choice,
                           bool packageDigit) {
    Steps steps{0, qint64(files.size())};
    if (const Status read = nactiSoubory(into, files, choice, packageDigit, steps); !read.ok())
        return read;
    return konec(steps);
}

Status PeriodLoader::konec(const Steps& steps) const {
    // The last step can still be cancelled: the load then fails even though every file was read.
    if (m_services.progress && !m_services.progress->step(steps.total, steps.total))
        return Status::fail(Progress::cancelledText());
    return Status::success();
}

// When `report` is null, the booking announces what it could not recognise by itself at the end. A
// caller that passes one announces it once for several reads.
Status PeriodLoader::nactiSoubory(PeriodCollection& into, const std::vector<PeriodFile>& files,
                                  const PeriodChoice& choice, bool packageDigit, Steps& steps,
                                  NerozpoznaneRadky* report) {
    AppState& app = m_services.state;
    StoredCodeBooking booking(app, *into.types, m_services.prompts, m_services.reader, *into.codes, report);
    const QString separator = DejOddelovacExportu(app.config);
    const int codeField = statementCodeField(app);
    qint64 bytes = 0;
    // The sizes of a year's files take a while to ask for: told as the listing is, before the files are counted.
    const auto naming = this->naming();
    size_t sized = 0;
    for (const PeriodFile& f : files) {
        if (naming && ++sized % FolderListing::kGoingEvery == 0 && !naming())
            return Status::fail(Progress::cancelledText());
        std::error_code ec;
        // A size that cannot be read counts as 0 and only makes the reservation smaller.
        const auto size = std::filesystem::file_size(f.path, ec);
        bytes += ec ? 0 : qint64(size);
    }
    // The codes' storage is reserved for the total bytes of all files before any file is booked.
    into.codes->reserve(bytes);
    for (const PeriodFile& f : files) {
        if (!steps.next(m_services.progress))
            return Status::fail(Progress::cancelledText());
        const Result<quint32> added = booking.addFile(f.path, f.name);
        if (!added.ok())
            return added.error();
        const quint32 file = added.value();
        // Package digits are used only when the caller asks, which vypocetObdobi does, and only
        // for package day files; every other file is booked with its value.
        const bool byDigit = packageDigit && f.kind == PeriodFile::Kind::PackageDay;
        // A large file tells its file again after each piece: the window keeps answering and a cancel is heard
        // within the file.
        const Status read = readStoredFile(
            f.path, f.kind, separator, codeField,
            [&](std::string_view code, std::optional<std::string_view> value) {
                if (byDigit)
                    booking.bookToPackage(code, file, f.packageText, choice.txtBalik);
                else
                    booking.book(code, file, value);
            },
            steps.again(m_services.progress, steps.done - 1));
        if (!read.ok())
            return read;
    }
    // A file of foreign lines or of codes of no value is told in one message, not a box per line or code between
    // which no cancel is reachable.
    if (!report)
        booking.ohlasNerozpoznane();
    return Status::success();
}

Status PeriodLoader::vyhodNoread(PeriodCollection& collection, const std::function<bool()>& going) const {
    // The repeat filter is skipped when gAutoDupl reads FALSE in any letter case.
    // keepFirstReadings returning false means the operator cancelled.
    if (m_services.state.gAutoDupl.toUpper() == QLatin1String("FALSE"))
        return Status::success();
    if (!collection.codes->keepFirstReadings(going))
        return Status::fail(Progress::cancelledText());
    return Status::success();
}

// For each type, in the order of the collection's types, adds value times count over that type's
// nominal table and stores the sum in sumaStravenek. The text returned is the types' GetStrSum.
QString PeriodLoader::soucty(PeriodCollection& collection) const {
    int i = 0;
    for (const auto& t : *collection.types) {
        Currency sum;
        for (const auto& [value, count] : nominalTable(*collection.codes, i))
            sum += value * count;
        t->sumaStravenek = sum;
        ++i;
    }
    return collection.types->GetStrSum();
}

void PeriodLoader::zverejniBaliky(const PeriodCollection& packages) const {
    auto& published = m_services.state.gBalikyObdobi;
    // The published table is emptied first, so a collection with fewer types leaves no old entries
    // behind.
    published.clear();
    for (int i = 0; i < packages.codes->typeCount(); ++i) {
        std::map<QString, qint64> counts;
        for (const auto& c : packages.codes->codes(i)) {
            if (!packages.codes->isNoRead(c))
                ++counts[plainText(packages.codes->value(c))];
        }
        // Keys are type indexes plus one. Each type gets its nominal texts with counts in the
        // map's text order, NOREAD readings left out.
        auto& perType = published[i + 1];
        for (const auto& [nominal, count] : counts)
            perType.emplace_back(nominal, count);
    }
}

Status PeriodLoader::nactiBaliky(PeriodState& state, const std::vector<PeriodFile>& files, Steps& steps,
                                 NerozpoznaneRadky& report) {
    // Package files go into their own fresh collection, gColStrav2, built without groups, so the
    // period's collection stays as it was.
    auto col = novaKolekce(false);
    if (!col.ok())
        return col.error();
    state.gColStrav2 = std::move(col).value();
    PeriodCollection& into = state.gColStrav2;
    StoredCodeBooking booking(m_services.state, *into.types, m_services.prompts, m_services.reader, *into.codes,
                              &report);
    for (const PeriodFile& f : files) {
        if (!steps.next(m_services.progress))
            return Status::fail(Progress::cancelledText());
        const Result<quint32> added = booking.addFile(f.path, f.name);
        if (!added.ok())
            return added.error();
        const quint32 file = added.value();
        const auto bytes = StatementLine::readUtf8(f.path);
        if (!bytes.ok())
            return bytes.error();
        // Package files are read line by line as they stand; "#" lines open packages.
        StatementLine::forEachLine(std::string_view(bytes.value().constData(), size_t(bytes.value().size())),
                                   [&](std::string_view line) {
                                       // Empty lines and lines opening with '#' are not booked.
                                       // Every other line is booked whole, with no value field.
                                       if (line.empty() || line.front() != '#')
                                           booking.book(line, file);
                                   });
    }
    // The repeat filter runs on the package collection too, re-telling the last file's step.
    if (const Status filtered = vyhodNoread(into, steps.again(m_services.progress, steps.done)); !filtered.ok())
        return filtered;
    zverejniBaliky(into);
    return Status::success();
}

Status PeriodLoader::startAndRead(PeriodState& state, const PeriodChoice& choice, PeriodOperation operation,
                                  Steps& steps) {
    if (const Status started = start(state, choice); !started.ok())
        return started;
    const auto files = souboryObdobi(m_services.state, choice, operation, naming());
    if (!files.ok())
        return files.error();
    // Steps restart at this read's file count, replacing whatever the caller passed in.
    steps = Steps{0, qint64(files.value().size())};
    return nactiSoubory(state.m_col, files.value(), choice, false, steps);
}

Status PeriodLoader::oznac(PeriodState& state, const Status& done) {
    // A period whose amounts add up past the money type's range is not loaded: nothing that sums it may run.
    const Status loaded = done.ok() ? sumsFit(state.m_col, state.gColStrav2) : done;
    state.m_obdobiNacteno = loaded.ok();
    state.m_chybaNacteni = loaded.ok() ? QString() : loaded.message();
    return loaded;
}

Status PeriodLoader::vypocet(PeriodState& state, const PeriodChoice& choice, QString* sums) {
    // The period counts as not loaded while the operation runs, whatever an earlier load left.
    state.m_obdobiNacteno = false;
    return oznac(state, vypocetObdobi(state, choice, sums));
}

Status PeriodLoader::duplicity(PeriodState& state, const PeriodChoice& choice, QString* sums, QString* logProblem) {
    state.m_obdobiNacteno = false;
    return oznac(state, kontrolaDuplicit(state, choice, sums, logProblem));
}

Status PeriodLoader::stravenky(PeriodState& state, const PeriodChoice& choice) {
    state.m_obdobiNacteno = false;
    return oznac(state, nactiStravenky(state, choice));
}

Status PeriodLoader::vypocetObdobi(PeriodState& state, const PeriodChoice& choice, QString* sums) {
    if (const Status started = start(state, choice); !started.ok())
        return started;
    const auto files = souboryObdobi(m_services.state, choice, PeriodOperation::Vypocet, naming());
    if (!files.ok())
        return files.error();
    // The package files of package mode are read in the same progress as the period's files: the operator sees
    // them counted and can cancel them too.
    std::vector<PeriodFile> packageFiles;
    if (m_services.state.sw.gFBalicky) {
        auto listed = balikySouboryObdobi(m_services.state, choice, naming());
        if (!listed.ok())
            return listed.error();
        packageFiles = std::move(listed).value();
    }
    // One total covers the period files and the package files, so package reading continues the
    // same count.
    Steps steps{0, qint64(files.value().size() + packageFiles.size())};
    // The period's files and its package files are one load: what they cannot recognise or value is one message.
    NerozpoznaneRadky report;
    if (const Status read = nactiSoubory(state.m_col, files.value(), choice, true, steps, &report); !read.ok())
        return read;
    // The repeat filter runs within the progress, as long as a few files: it tells the files read again.
    if (const Status filtered = vyhodNoread(state.m_col, steps.again(m_services.progress, steps.done)); !filtered.ok())
        return filtered;
    // Sums are taken before the packages are read, so they cover the period's collection only.
    if (m_services.state.sw.gFBalikyTyden && sums)
        *sums = soucty(state.m_col);
    if (m_services.state.sw.gFBalicky) {
        if (const Status read = nactiBaliky(state, packageFiles, steps, report); !read.ok())
            return read;
    }
    // What neither load could recognise or value is announced once here from the shared report.
    Booking(m_services.state, *state.m_col.types, m_services.prompts, m_services.reader)
        .ohlasNerozpoznane(report, true);
    return konec(steps);
}

Status PeriodLoader::kontrolaDuplicit(PeriodState& state, const PeriodChoice& choice, QString* sums,
                                      QString* logProblem) {
    Steps steps;
    if (const Status read = startAndRead(state, choice, PeriodOperation::Duplicity, steps); !read.ok())
        return read;

    // The later readings are set aside for the listing and the log: what is counted after the check (the status
    // bar, the print, the exports) counts each code once.
    StoredCodes& codes = *state.m_col.codes;
    // A false result means the operator cancelled during the set-aside.
    if (!codes.setAsideRepeats(steps.again(m_services.progress, steps.done)))
        return Status::fail(Progress::cancelledText());
    if (const Status last = konec(steps); !last.ok())
        return last;
    // Duplicity.log: one line per later reading, in reading order (the order the codes were booked in).
    std::vector<StoredCodes::Code> again;
    for (int t = 0; t < codes.typeCount(); ++t) {
        for (const auto& r : codes.setAside(t))
            again.push_back(r.again);
    }
    // Ordering by offset puts the later readings back in the order they were booked, across all
    // types.
    std::sort(again.begin(), again.end(),
              [](const StoredCodes::Code& a, const StoredCodes::Code& b) { return a.offset < b.offset; });
    Status logged;
    if (!again.empty()) {
        // Appended at once, as the booking appends its line: a failed write leaves no part of the lines behind.
        QStringList lines;
        for (const auto& c : again)
            lines.append(codes.kod(c) + QStringLiteral("/t/t") + codes.fileName(c.file));
        logged = TextFiles::appendLine(state.m_col.types->duplicityLog(), lines.join(QStringLiteral("\r\n")));
    }
    if (m_services.state.sw.gFBalikyTyden && sums)
        *sums = soucty(state.m_col);
    // A failed log write does not fail the check: it is handed back through logProblem, and the
    // check still succeeds.
    if (!logged.ok() && logProblem)
        *logProblem = logged.message();
    return Status::success();
}

Status PeriodLoader::nactiStravenky(PeriodState& state, const PeriodChoice& choice) {
    Steps steps;
    if (const Status read = startAndRead(state, choice, PeriodOperation::Stravenky, steps); !read.ok())
        return read;
    if (const Status filtered = vyhodNoread(state.m_col, steps.again(m_services.progress, steps.done)); !filtered.ok())
        return filtered;
    return konec(steps);
}

Result<qint64> PeriodLoader::zapisStravenky(PeriodState& state, const TypeChoice& types,
                                            const std::filesystem::path& file) {
    // Writes the period's current collection with the same progress that loaded it.
    const auto written =
        ulozStravenky(state.m_col, types, file, ReceiptFileGuard(m_services.state), m_services.progress);
    // Only a cancelled write marks the period as not loaded, recording the cancel as its error.
    // Any other failed write leaves the marking as it was.
    if (!written.ok() && zruseno(written.error()))
        (void)oznac(state, Status(written.error()));
    return written;
}

} // namespace trv
