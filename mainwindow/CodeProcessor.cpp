#include "mainwindow/CodeProcessor.h"

#include "core/AppState.h"
#include "core/Booking.h"
#include "core/CColStrav.h"
#include "core/CPolozka.h"
#include "core/CheckDigits.h"
#include "core/Kontrola.h"
#include "core/ReaderControl.h"
#include "core/SettingsLoader.h"
#include "mainwindow/CodeBuffer.h"
#include "mainwindow/DisplayBox.h"
#include "mainwindow/PackageFile.h"
#include "mainwindow/PackageState.h"
#include "mainwindow/ReadCounters.h"
#include "mainwindow/ReaderState.h"
#include "mainwindow/ReceiptJournal.h"
#include "platform/LongText.h"
#include "platform/Prompts.h"
#include "receipt/PackageFileText.h"

#include <exception>
#include <optional>

namespace trv {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Takes a booked code out of its type again (the last one of that object).
void unbook(const std::shared_ptr<CPolozka>& item) {
    const std::shared_ptr<CStrav> type = item->TypS();
    if (!type || !type->Polozky)
        return;
    for (qint64 i = type->Polozky->count(); i >= 1; --i) {
        if (type->Polozky->Item(i) == item) {
            type->Polozky->Remove(i);
            return;
        }
    }
}

} // namespace

CodeProcessor::CodeProcessor(AppState& state, ReaderState& reader, CodeBuffer& buffer, ReaderControl& readerControl,
                             Prompts& prompts, ReadCounters& counters, PackageState& package, Window window,
                             QObject* parent)
    : QObject(parent), m_state(state), m_reader(reader), m_buffer(buffer), m_readerControl(readerControl),
      m_prompts(prompts), m_counters(counters), m_package(package), m_window(std::move(window)) {}

CodeProcessor::~CodeProcessor() = default;

QString CodeProcessor::text(const QString& key) const {
    return m_state.config.DejText(QStringLiteral("frmHlavni"), key);
}

void CodeProcessor::prijmi(QStringView chunk) {
    // Added whatever is waiting: text delivered while a line waits in a message box or the package dialog follows
    // the lines before it. Shown before it is processed, so the box shows it in the order it is booked.
    if (m_window.display)
        m_window.display->appendReceived(chunk);
    m_buffer.append(chunk);
    ZpracujKod();
}

void CodeProcessor::prijmiRadek(QStringView line) {
    // The box and the buffer put the line in the same place: before the line the reader has begun.
    if (m_window.display)
        m_window.display->appendLine(line);
    m_buffer.appendLine(line);
    ZpracujKod();
}

void CodeProcessor::ZpracujKod() {
    if (m_running) {
        // Called from an event that ran while a line is being processed: the running call takes the new
        // text before it returns, so lines are processed in the order they came and one at a time.
        m_again = true;
        return;
    }
    const Turn turn(*this);
    do {
        m_again = false;
        runPasses();
    } while (m_again);
}

std::shared_ptr<CPolozka> CodeProcessor::zadanyKod(const QString& kod, qint32 druh) {
    if (!m_state.gColStrav)
        return nullptr;
    // A code typed while a line waits for the operator cannot happen (the box is modal), but should one come, it is
    // booked at once and the waiting line goes on as it was.
    if (m_running) {
        Next next = Next::Pass;
        return bookLive(kod, druh, next, Shown::WhenBooked);
    }
    std::shared_ptr<CPolozka> item;
    {
        // Its turn: text the reader or the scanner delivers while this code is booked (its package dialog or a
        // message waits) stays in the buffer until it is booked.
        const Turn turn(*this);
        Next next = Next::Pass;
        item = bookLive(kod, druh, next, Shown::WhenBooked);
    }
    if (m_again)
        ZpracujKod();
    return item;
}

void CodeProcessor::runPasses() {
    for (;;) {
        // Text the reader delivers while a receipt is being started (its start may still be telling the operator
        // of a stored line, with the port already open) waits until the receipt has begun: booked before that, a
        // code would be in the receipt's memory but in no file, and a crash would lose it.
        if (m_window.journal && !m_window.journal->running())
            return;
        const qsizetype end = m_buffer.findLineEnd();
        if (end < 0)
            return;
        m_kodPrecten = true;
        if (end == 0) {
            m_buffer.removeFront(2);
            continue;
        }
        const QChar first = m_buffer.text().at(0);
        if (first == u'\r' || first == u'\n') {
            m_buffer.removeFront(1);
            continue;
        }
        const QString line = m_buffer.text().first(end).toString();
        const bool noRead = line == m_state.gNoRead;
        if (!isDigit(first) && !noRead) {
            // Not a code: dropped up to the first CR; an LF left in front goes in the next pass.
            m_buffer.removeFront(m_buffer.indexOfCr() + 1);
            continue;
        }
        m_buffer.removeFront(end + 2);
        if (noRead && m_reader.gTypScaneru == 4)
            m_readerControl.ZastavCteni();

        Next next = Next::Pass;
        try {
            next = processLine(line);
        } catch (const std::exception& e) {
            reportError(line, QString::fromLocal8Bit(e.what()));
        } catch (...) {
            reportError(line, QStringLiteral("neznámá chyba"));
        }
        if (next == Next::EndRun)
            return;
    }
}

CodeProcessor::Next CodeProcessor::processLine(const QString& line) {
    const std::shared_ptr<CColStrav> types = m_state.gColStrav;
    if (!types) {
        reportError(line, QStringLiteral("typy stravenek nejsou načteny"));
        return Next::Pass;
    }
    Kontrola kontrola(m_state, *types, m_prompts, m_readerControl);
    if (!kontrola.OverZnaky(line)) {
        reject(line, QStringLiteral("NepovZnaky"));
        return Next::Pass;
    }
    if (!OverInterleave(*types, line)) {
        reject(line, QStringLiteral("ChybaInterleave"));
        return Next::Pass;
    }
    if (!kontrola.OverDelku(line)) {
        reject(line, QStringLiteral("ChybnaDelka"));
        return Next::Pass;
    }
    m_state.bNeplatnaEmise = false;
    if (!kontrola.OverPlatnost(line)) {
        // An invalid issue has been reported by the check itself.
        if (!m_state.bNeplatnaEmise)
            reject(line, QStringLiteral("PlatnostStravVyprsela"));
        return Next::Pass;
    }
    // The flag says whether the check reported this very code as a blocked gift voucher itself; one left over
    // from an earlier code (or from the manual entry) must not silence this one.
    m_state.gNehlasitDarkove = false;
    if (!kontrola.OverDarkove(line)) {
        if (!m_state.gNehlasitDarkove)
            reject(line, QStringLiteral("NepovDarkKup"));
        return Next::Pass;
    }
    if (m_reader.gSoftwZastavovani && line == m_state.gNoRead)
        m_readerControl.ZastavCteni();

    Booking booking(m_state, *types, m_prompts, m_readerControl);
    if (!booking.OverZvolenouSplecnost(line, m_reader.ZvolenyTyp)) {
        reject(line, QStringLiteral("NeodpTypStrav"));
        return Next::Pass;
    }

    // Read in packages, a line is not counted by the read counters; decided before the booking, whose package
    // dialog may end the receipt.
    const bool counted = !readsInPackages();
    Next next = Next::Pass;
    // A code booking refuses has been reported by it (the reader stopped): it is neither counted nor joins the
    // week sums, which would only report it a second time.
    if (bookLive(line, 1, next) && counted)
        m_counters.ZapocitejCteni(line);
    return next;
}

std::shared_ptr<CPolozka> CodeProcessor::bookLive(const QString& line, qint32 druh, Next& next, Shown shown) {
    if (readsInPackages()) {
        PackageBooking booked = bookInPackage(line, druh, shown);
        next = booked.next;
        return booked.item;
    }
    Booking booking(m_state, *m_state.gColStrav, m_prompts, m_readerControl);
    std::shared_ptr<CPolozka> item = book(booking, line, druh);
    if (item) {
        if (shown == Shown::WhenBooked && m_window.display)
            m_window.display->appendLine(line);
        joinWeekSums(line);
    }
    return item;
}

void CodeProcessor::joinWeekSums(const QString& line) {
    // Package/week mode: every code the receipt books, read, scanned or typed, in packages or not, and every code its
    // open package takes up after a crash, counts in the month's package collection as well, once, at the value the
    // receipt gives it: that collection holds the codes of the month's receipts, each of its own kind. (A receipt
    // without packages taken up is counted there by the take-up's load of the month's day files, its own among them.)
    if (!m_state.sw.gFBalikyTyden)
        return;
    const std::shared_ptr<CColStrav> balik = m_state.gColStravBalik;
    if (!balik)
        return;
    Booking booking(m_state, *balik, m_prompts, m_readerControl);
    booking.ocenujDruhem(m_package.receipt().druh);
    booking.PridejKod(line, 1, true);
    Q_EMIT packageWeekSums(balik->GetStrSum());
}

CodeProcessor::PackageBooking CodeProcessor::bookInPackage(const QString& line, qint32 druh, Shown shown) {
    const Currency limit = Currency::fromDoubleRounded(m_state.gMezBalicku);
    if (m_package.gSumaBalik() > limit) {
        // The package was left open above its limit: nothing more goes in until the operator closes it.
        m_readerControl.ZastavCteni();
        m_prompts.message(text(QStringLiteral("StravCislo")) + line + text(QStringLiteral("PrekrMezBaliku")),
                          Prompts::Buttons::Ok, Prompts::Icon::Critical);
        return {Next::EndRun, nullptr};
    }
    if (line == m_state.gNoRead)
        return {Next::Pass, nullptr};
    if (m_package.balik().gColKodyPoslBaliku.contains(line)) {
        m_readerControl.ZastavCteni();
        m_prompts.message(text(QStringLiteral("PozorStravCislo")) + line + text(QStringLiteral("VJinemBalicku")),
                          Prompts::Buttons::Ok, Prompts::Icon::Critical);
        Booking(m_state, *m_state.gColStrav, m_prompts, m_readerControl).VymazBuf();
        codesLeftMemory();
        m_package.notifyChanged(false);
        reportUnbooked(emptyBuffer());
        return {Next::EndRun, nullptr};
    }

    std::shared_ptr<CPolozka> item = intoPackage(line, true, druh);
    if (!item)
        return {Next::Pass, nullptr};
    // In the box before the package dialog: a statement printed from it refills the box with the package's codes.
    if (shown == Shown::WhenBooked && m_window.display)
        m_window.display->appendLine(line);
    m_package.notifyChanged();

    if (m_package.gSumaBalik() > limit) {
        m_readerControl.ZastavCteni();
        const int result = m_window.dlgNextPackage ? m_window.dlgNextPackage() : 0;
        const Next next = closePackage(result);
        m_package.notifyChanged();
        return {next, std::move(item)};
    }
    return {Next::Pass, std::move(item)};
}

std::shared_ptr<CPolozka> CodeProcessor::intoPackage(const QString& line, bool write, qint32 druh) {
    // The code is recognised once, by booking; the package's value follows from the codes booked, so a code that
    // cannot be valued, or would carry the values past the money type's range, is taken out again.
    Booking booking(m_state, *m_state.gColStrav, m_prompts, m_readerControl);
    std::shared_ptr<CPolozka> item = write ? book(booking, line, druh) : booking.PridejKod(line, druh, false);
    if (!item)
        return nullptr;
    const auto refuse = [&] {
        unbook(item);
        if (write)
            codesLeftMemory();
    };
    if (const Result<Currency> value = item->DejHodnotu(); !value) {
        refuse();
        reportError(line, value.message());
        return nullptr;
    }
    const Result<OpenPackageContents> contents = m_package.obsah();
    if (!contents) {
        refuse();
        reportError(line, contents.message());
        return nullptr;
    }
    // The value of all packages spans packages no longer in memory: weighed here, as booking weighs the package
    // in memory.
    if (!m_package.balik().gSumaUlozenych.plus(contents.value().hodnota)) {
        refuse();
        refuseOutOfRange(line);
        return nullptr;
    }
    // Every code the open package takes, read now or taken up after a crash, counts in the week sums: the month's
    // packages a take-up loads are the saved day files, which hold no open package.
    joinWeekSums(line);
    return item;
}

qsizetype CodeProcessor::takeUpPackage(const QStringList& codes) {
    if (!m_state.gColStrav)
        return 0;
    // Its turn, unless a pass already runs: text delivered while a refused code is told waits until the whole package
    // is back, behind the codes the package held.
    std::optional<Turn> turn;
    if (!m_running)
        turn.emplace(*this);
    qsizetype taken = 0;
    for (const QString& code : codes)
        if (code != m_state.gNoRead && intoPackage(code, false, 1))
            ++taken;
    // The file of the open package holds what the package holds now: a code refused above has been told.
    codesLeftMemory();
    m_package.notifyChanged();
    return taken;
}

Status CodeProcessor::ulozBalik() {
    if (!m_state.gColStrav)
        return Status::fail(QStringLiteral("Balíček nelze uložit: typy stravenek nejsou načteny."));
    Receipt& receipt = m_package.receipt();
    OpenPackage& balik = receipt.balik;
    const Result<OpenPackageContents> contents = m_package.obsah();
    if (!contents)
        return Status::from(contents);
    // The number the next package takes, known before this one is written: a counter that cannot go on keeps the
    // package whole and unwritten, never wrapped to a number below.
    const Result<qint64> next = dalsiCisloBaliku(m_state.config, balik.gCisloBaliku);
    if (!next)
        return Status::fail(QStringLiteral("Balíček nelze uložit. ") + next.message());
    if (Status saved = UlozBalik(balik.soubor, balik.gCisloBaliku, contents.value().kody, receipt.druh, balik); !saved)
        return saved;
    // Weighed against the money type's range as each code was booked.
    balik.gSumaUlozenych += contents.value().hodnota;
    Booking(m_state, *m_state.gColStrav, m_prompts, m_readerControl).VymazBuf();
    codesLeftMemory();
    // Codes still waiting in the buffer belong to no package: named, never dropped unseen.
    const QStringList unbooked = emptyBuffer();
    balik.gCisloBaliku = next.value();
    zapisDalsiCisloBaliku(m_state, balik.gCisloBaliku, m_prompts);
    packageSaved();
    m_package.notifyChanged();
    reportUnbooked(unbooked);
    return {};
}

void CodeProcessor::zahodBalik() {
    if (m_state.gColStrav)
        Booking(m_state, *m_state.gColStrav, m_prompts, m_readerControl).VymazBuf();
    codesLeftMemory();
    m_package.notifyChanged();
}

CodeProcessor::Next CodeProcessor::closePackage(int result) {
    switch (result) {
    case 1:
    case 3: {
        if (Status saved = ulozBalik(); !saved) {
            // The package stays open and whole: the next code meets its limit, and the end of the receipt
            // offers to save it again.
            m_prompts.error(saved.message());
            return Next::Pass;
        }
        if (result == 3) {
            // The file gets the header of the next number with no codes, and the stored next number stays one
            // above the number in memory.
            Receipt& receipt = m_package.receipt();
            OpenPackage& balik = receipt.balik;
            const Result<qint64> next = dalsiCisloBaliku(m_state.config, balik.gCisloBaliku);
            if (!next) {
                m_prompts.error(next.message());
            } else if (Status saved = UlozBalik(balik.soubor, balik.gCisloBaliku, {}, receipt.druh, balik); !saved) {
                m_prompts.error(saved.message());
            } else {
                const QStringList unbookedLater = emptyBuffer();
                zapisDalsiCisloBaliku(m_state, next.value(), m_prompts);
                packageSaved();
                reportUnbooked(unbookedLater);
            }
            if (m_window.konecpr)
                m_window.konecpr();
        }
        return Next::Pass;
    }
    case 2:
        zahodBalik();
        return Next::Pass;
    default:
        // Left above its limit: the next code meets the limit.
        return Next::Pass;
    }
}

std::shared_ptr<CPolozka> CodeProcessor::book(Booking& booking, const QString& line, qint32 druh) {
    if (m_window.journal)
        return m_window.journal->PridejKod(booking, line, druh);
    return booking.PridejKod(line, druh, false);
}

bool CodeProcessor::readsInPackages() const {
    return !m_package.balik().soubor.empty();
}

void CodeProcessor::packageSaved() {
    if (m_window.journal)
        m_window.journal->balikZmenen();
}

void CodeProcessor::codesLeftMemory() {
    if (m_window.journal && m_state.gColStrav)
        m_window.journal->obnov(*m_state.gColStrav);
}

void CodeProcessor::reject(const QString& line, const QString& key) {
    m_readerControl.ZastavCteni();
    const QString message = text(key);
    // A line of megabytes from the reader is named by its beginning and its length.
    const QString named = LongText::named(line);
    if (m_state.sw.gFChybyDoOkna) {
        m_readerControl.LogujDoOkna(named + QStringLiteral(" ") + message);
        return;
    }
    QString shown;
    if (key == QLatin1String("NepovZnaky") || key == QLatin1String("PlatnostStravVyprsela"))
        shown = message + kCrLf + named;
    else if (key == QLatin1String("ChybaInterleave") || key == QLatin1String("ChybnaDelka"))
        shown = message + named;
    else
        shown = message;
    // The rejection boxes of the reader have an empty title bar, not the program's name.
    m_prompts.messageWithoutTitle(shown, Prompts::Buttons::Ok, Prompts::Icon::Critical);
}

void CodeProcessor::refuseOutOfRange(const QString& line) {
    Booking::stopAndTell(m_state, m_readerControl, m_prompts, line, Booking::kodMimoRozsahText(line));
}

void CodeProcessor::reportError(const QString& line, const QString& message) {
    // The code is not booked: the reader stops as for a rejected code, so the operator reads it again.
    Booking::stopAndTell(m_state, m_readerControl, m_prompts, line, Booking::kodNezpracovanText(line, message));
}

QStringList CodeProcessor::emptyBuffer() {
    QStringList codes;
    QStringView rest = m_buffer.text();
    for (qsizetype end = rest.indexOf(kCrLf); end >= 0; end = rest.indexOf(kCrLf)) {
        const QStringView line = rest.first(end);
        if (!line.isEmpty() && isDigit(line.at(0)) && line != m_state.gNoRead)
            codes.append(line.toString());
        rest = rest.mid(end + 2);
    }
    m_buffer.clear();
    return codes;
}

void CodeProcessor::reportUnbooked(const QStringList& codes) {
    // The package boundary empties the buffer; codes that were waiting in it are named, never dropped unseen.
    if (codes.isEmpty())
        return;
    m_readerControl.ZastavCteni();
    m_prompts.message(QStringLiteral("Tyto kódy nebyly zaúčtovány, načtěte je znovu:") + kCrLf + codes.join(kCrLf),
                      Prompts::Buttons::Ok, Prompts::Icon::Critical);
}

} // namespace trv
