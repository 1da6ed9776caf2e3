/*
 * Builds the data-file browser's two prints: the file's lines as plain text, and a summary per
 * voucher type and nominal value. nactiKTisku reads the lines and tiskniText prints each one
 * stored. spocti books the file into its own voucher-type collection and turns each type's nominal
 * table into rows. tiskniSouhrn then lays those rows out as a heading, a ruled table per type and
 * grand totals. The helpers rule and verticals draw table lines and then put the print position
 * back, so they are called right after the row they frame.
 */
#include "datafiles/DataFilePrint.h"

#include "core/AppState.h"
#include "core/Booking.h"
#include "core/CColStrav.h"
#include "core/CPolozka.h"
#include "core/NominalTable.h"
#include "core/SavedReceiptKind.h"
#include "core/SharedHelpers.h"
#include "datafiles/DataFileOps.h"
#include "platform/Conventions.h"
#include "platform/Printer.h"
#include "platform/TextFiles.h"

#include <map>

namespace trv::DataFilePrint {

namespace {

// Every configured text of the summary print is read from this section through DejText.
const QString kSection = QStringLiteral("frmSoubory");

QString blanks(qsizetype n) {
    return DataFileOps::mezery(n);
}

// A horizontal rule of a table at the current position; the position stays.
void rule(Printer& p) {
    // The position is saved before drawing and restored after, so the next print starts where it
    // would have without the rule.
    const int x = p.currentX();
    const int y = p.currentY();
    p.drawLine(x + 430, y, x + 6230, y);
    p.setCurrentX(x);
    p.setCurrentY(y);
}

// The verticals of the row just printed, up from the current position.
void verticals(Printer& p, std::initializer_list<int> offsets) {
    const int x = p.currentX();
    const int y = p.currentY();
    for (int k : offsets) {
        // Each vertical runs 450 units up from the current line, spanning the row just printed.
        // The outer offsets 430 and 6230 match the rule's ends, so the frame closes.
        p.drawLine(x + k, y - 450, x + k, y);
        p.setCurrentX(x);
        p.setCurrentY(y);
    }
}

} // namespace

Result<QStringList> nactiKTisku(const std::filesystem::path& file) {
    return TextFiles::readLines(file);
}

void tiskniText(Printer& printer, const QStringList& lines) {
    for (const QString& line : lines)
        printer.printStored(line);
}

Result<std::vector<SouhrnTypu>> spocti(AppState& state, Prompts& prompts, const Clock& clock, ReaderControl& reader,
                                       const std::filesystem::path& file) {
    CColStrav types(state, prompts, clock);
    // The types must load before anything is booked; on failure nothing is booked and the error is
    // returned.
    if (Status loaded = types.NactiINI(); !loaded.ok())
        return loaded.error();
    Booking booking(state, types, prompts, reader);
    // What the file's codes cannot be recognised or valued by is told once, after the whole file is summed.
    NerozpoznaneRadky refused;
    if (Status read = booking.zauctujUlozenySoubor(file, refused); !read.ok())
        return read.error();

    std::vector<SouhrnTypu> result;
    {
        // The braces end the gathering before ohlasNerozpoznane runs, so every missing-value
        // report made while the tables are built is already in refused when it is announced.
        const MissingValueReports::Gathering gathering(state.missingValueReports, refused.sberna());
        for (const auto& type : types) {
            SouhrnTypu summary;
            summary.nazev = type->Nazev;
            for (const auto& [value, count] : nominalTableAtZero(*type, state.gNoRead, refused))
                summary.radky.push_back(Radek{value, count});
            result.push_back(std::move(summary));
        }
    }
    booking.ohlasNerozpoznane(refused, false);
    return result;
}

void tiskniSouhrn(Printer& p, const Config& config, const std::vector<SouhrnTypu>& typy, const Hlavicka& hlavicka) {
    auto text = [&](const char* key) { return config.DejText(kSection, QString::fromLatin1(key)); };

    if (!hlavicka.fontName.isEmpty())
        p.setFontName(hlavicka.fontName);
    if (!hlavicka.obrazek.empty())
        (void)p.drawPicture(hlavicka.obrazek, 250, 250, 1800, 1800); // the summary prints without its logo too
    p.setCurrentX(2200);
    p.setCurrentY(1000);
    p.setFontSize(16);
    p.setUnderline(false);
    p.print(text("TiskHlav"));
    p.print();
    p.setCurrentX(2500);
    p.print(QStringLiteral("SM:..................."));
    p.setFontSize(10);
    p.print();
    p.print();
    p.print();
    p.setFontSize(12);
    p.setCurrentX(2200);
    p.print(hlavicka.firma);
    p.setFontSize(10);
    p.setUnderline(false);
    p.print();
    p.print();

    // These grand totals run across all types and feed the closing lines.
    Currency celkem;
    qint64 celkemKs = 0;
    for (const SouhrnTypu& typ : typy) {
        p.print();
        p.setBold(true);
        rule(p);
        p.setBold(false);
        p.setBold(true);
        p.print(blanks(20) + typ.nazev);
        p.setBold(false);
        rule(p);
        // A type with no codes prints only NebylyNact and gets no table, adding nothing to the
        // totals.
        if (typ.radky.empty()) {
            p.print(text("NebylyNact"));
            p.print();
            continue;
        }
        Currency suma;
        qint64 ks = 0;
        p.setBold(true);
        p.print(blanks(7) + text("HodnMnozSoucKc"));
        p.setBold(false);
        rule(p);
        verticals(p, {430, 6230});
        for (const Radek& r : typ.radky) {
            // The row amount is the value times the count, for example 50.00 × 12 = 600.00.
            const Currency castka = r.hodnota * r.pocet;
            // Every field is padded to a fixed width, so the value, count and amount of each row
            // start at the same character positions.
            p.print(blanks(5) + padLeft(formatNumber(r.hodnota, u"###0.00"), 10) + blanks(7) + QStringLiteral("X") +
                    blanks(3) + padLeft(QString::number(r.pocet), 9) + blanks(8) + QStringLiteral("=") + blanks(3) +
                    padLeft(formatCurrency(castka), 16));
            suma += castka;
            ks += r.pocet;
            rule(p);
            verticals(p, {430, 1700, 2600, 3800, 4600, 6230});
        }
        p.setBold(true);
        // The type's total row shows the summed count through signedText and the summed amount
        // padded to 16 characters.
        p.print(blanks(7) + text("Soucet") + blanks(8) + QStringLiteral("X") + blanks(3) + blanks(5) + signedText(ks) +
                QStringLiteral(" ") + blanks(7) + QStringLiteral("=") + blanks(2) + padLeft(formatCurrency(suma), 16));
        p.setBold(false);
        rule(p);
        verticals(p, {430, 1700, 2600, 3800, 4600, 6230});
        p.print();
        celkem += suma;
        celkemKs += ks;
        p.setUnderline(false);
    }

    p.printContinued(blanks(5));
    p.setBold(true);
    p.print(text("TiskCelkZaTypy"));
    p.setBold(false);
    p.print(blanks(5) + text("TiskCelkCastka") + padLeft(formatCurrency(celkem), 18));
    p.print(blanks(5) + text("TiskCelkPocet") + padLeft(QString::number(celkemKs), 12) + QStringLiteral(" ks"));
    p.print();
    p.print();
    // The print ends with the date and time given in hlavicka.cas.
    p.print(blanks(5) + dateShort(hlavicka.cas.date()) + QStringLiteral(" ") + timeHms(hlavicka.cas.time()));
}

} // namespace trv::DataFilePrint
