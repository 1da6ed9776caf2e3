// Day data files: any bytes as a day file of the data folder, under the name the input's first line gives, with the
// switches and the receipt's state the input's settings give (FuzzInput). The file is
//  - named: its name read by position (DayFileName), which must build back to itself, and take a new SM;
//  - appended to the receipt by the receipt start's own booking of stored lines (ReceiptStartSteps::bookStoredLines:
//    Booking::PridejUlozenyKod, the package/week values of the SM start; bit 1 of the target's byte picks the SM
//    start), the receipt of the input's document kind, which must weigh what the file was weighed at beforehand
//    (CColStrav::vahaKodu);
//  - read again code by code as the reader books codes (Booking::PridejKod), which values each code against the
//    receipt's range (CPolozka::DejHodnotu), and summed per type;
//  - kept as a receipt of the input's document kind (SavedReceiptKind) and booked by the summaries' cached booking
//    (StoredCodeBooking) of a plain collection, which must give each code the type and the face value the live
//    recogniser and valuer give it under that kind, and keep its text;
//  - with bit 0 of the target's byte, totalled for its day as the day totals do (DayTotals::spoctiDen).
#include "SampleInstallation.h"
#include "core/Booking.h"
#include "core/CPolozka.h"
#include "core/DayFileName.h"
#include "core/DayTotals.h"
#include "core/ReaderControl.h"
#include "core/SavedReceiptKind.h"
#include "core/StatementLine.h"
#include "receipt/ReceiptHost.h"
#include "receipt/ReceiptStartSteps.h"
#include "summaries/StoredCodeBooking.h"
#include "summaries/StoredCodes.h"

using namespace trv;

namespace {

struct Installation : fuzz::SampleInstallation {
    Installation() {
        stored = std::make_shared<CColStrav>(state, prompts, clock);
        if (!stored->NactiINI().ok())
            __builtin_trap();
    }
    // A summary's own collection, loaded from the same definitions.
    std::shared_ptr<CColStrav> stored;
};

void checkName(const QString& name) {
    if (const auto parsed = DayFileName::parse(name)) {
        // Every name parse() reads is one build() writes: the same name, its extension as the program writes it.
        const auto built = parsed->build();
        TRV_FUZZ_ASSERT(built.ok());
        TRV_FUZZ_ASSERT(built.value() == name.left(name.size() - 4) + QStringLiteral(".txt"));
    }
    const auto renamed = DayFileName::withSm(name, QStringLiteral("SM9"));
    TRV_FUZZ_ASSERT(renamed.has_value() == DayFileName::keys(name).sm.has_value());
    if (renamed)
        TRV_FUZZ_ASSERT(DayFileName::keys(*renamed).sm == QStringLiteral("SM9"));
}

void appendAndRead(Installation& inst, const std::filesystem::path& file, bool smStart) {
    const auto lines = TextFiles::readLines(file);
    if (!lines.ok())
        return;
    CColStrav& receipt = *inst.types;
    const std::optional<Currency> weight = receipt.vahaKodu(lines.value());
    // The receipt appending to the file, of the input's document kind: its start values the codes by that kind.
    Receipt appending = inst.receipt;
    appending.soubor = file;
    RecordingReceiptHost host;
    (void)ReceiptStartSteps(inst.state, inst.prompts, host)
        .bookStoredLines(lines.value(), appending,
                         smStart ? ReceiptStartSteps::Start::Sm : ReceiptStartSteps::Start::CashDesk);
    // The receipt start refuses a file by this weight before it books it: the booking must weigh the same.
    TRV_FUZZ_ASSERT(receipt.vahaKodu() == weight);

    NullReaderControl reader;
    Booking booking(inst.state, receipt, inst.prompts, reader);
    for (const QString& line : lines.value()) {
        if (!line.trimmed().isEmpty())
            (void)booking.PridejKod(line, 1, true);
    }
    if (receipt.nactiSouctyStravenek().ok())
        (void)receipt.GetStrSum();
}

void storedBooking(Installation& inst, const std::filesystem::path& file) {
    const auto bytes = StatementLine::readUtf8(file);
    if (!bytes.ok())
        return;
    CColStrav& types = *inst.stored;
    // The file is a receipt of the input's document kind, kept beside it; the summary's own collection is plain.
    // The cached booking values each code by the file's kind, as a receipt of that kind values it live: the two are
    // compared under every kind.
    if (!SavedReceiptKind::keep(file, inst.receipt.druh).ok())
        return;
    CColStrav asReceipt = types.definiceBezKodu();
    asReceipt.setDruhDokladu(inst.receipt.druh);
    StoredCodes into(types.count());
    NullReaderControl reader;
    StoredCodeBooking booking(inst.state, types, inst.prompts, reader, into);
    const Result<quint32> added = booking.addFile(file, QStringLiteral("den"));
    TRV_FUZZ_ASSERT(added.ok());
    const quint32 fileIndex = added.value();
    const std::string noRead = inst.state.gNoRead.toStdString();
    StatementLine::forEachLine(std::string_view(bytes.value().constData(), size_t(bytes.value().size())),
                               [&](std::string_view line) {
        const std::string_view code = StatementLine::trimmed(line);
        if (code.empty())
            return;
        const QString text = QString::fromUtf8(code.data(), qsizetype(code.size()));
        const auto live = types.NajdiTypKodu(text);
        const int expected = live.ok() ? fuzz::typeIndex(types, live.value()) : -1;
        const bool booked = booking.book(code, fileIndex);
        TRV_FUZZ_ASSERT(booked == (expected >= 0));
        if (!booked)
            return;
        const StoredCodes::List& list = into.codes(expected);
        TRV_FUZZ_ASSERT(!list.empty());
        const StoredCodes::Code& c = list[list.size() - 1];
        if (code.size() <= StoredCodes::kMaxLength)
            TRV_FUZZ_ASSERT(into.kod(c) == text);
        TRV_FUZZ_ASSERT(into.isNoRead(c) == (code == noRead));
        if (into.isNoRead(c))
            return;
        CPolozka item;
        item.Kod = text;
        item.setTypS(asReceipt.Item(expected + 1));
        const auto value = item.DejHodnotu(CPolozka::Report::Silent);
        TRV_FUZZ_ASSERT(into.value(c) == (value.ok() ? value.value() : Currency()));
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Installation inst;
    const auto in = fuzz::FuzzInput::parse(data, size);
    const std::filesystem::path folder = inst.beginInEmptyFolder(in);
    std::filesystem::create_directories(folder / "export");
    const auto named = fuzz::NamedFile::of(in.part(0));
    const auto file = fuzz::writeFile(folder / named.name.toStdString(), named.content);
    const QString name = TextFiles::toQString(file.filename());

    checkName(name);
    appendAndRead(inst, file, in.bit(3, 1));
    storedBooking(inst, file);
    if (in.bit(3, 0)) {
        NullReaderControl reader;
        DayTotals totals(inst.state, inst.prompts, inst.clock, reader);
        (void)totals.spoctiDen(DayFileName::keys(name).datum.value_or(name.left(6)).left(6));
    }
    return 0;
}
