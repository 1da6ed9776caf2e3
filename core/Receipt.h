#pragma once

#include "core/DocumentKind.h"
#include "platform/Currency.h"
#include "platform/Result.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <filesystem>

namespace trv {

class CColStrav;

// The working modes of a safe-bag customer: cash desk, daily safe bag and collected safe bag.
enum class PracovniRezim { Pokladni, DennySafeBag, SafeBag };

// How the program ends a receipt, fixed when the receipt starts: "STD" through the package dialog or the closing
// window, "AUT" by closing the program, which writes Barcode.txt; any other mode only stops reading.
enum class KonecPrijmu { Std, Aut, Jiny };
KonecPrijmu konecPodleRezimu(const QString& mode);
QString textKonce(KonecPrijmu konec);

// An ordered list of code texts in reading order, without keys (a code may stand twice), that answers
// "is this code in it" without walking the list.
class PackageCodes {
public:
    void append(const QString& code);
    bool contains(const QString& code) const { return m_count.contains(code); }
    void clear();
    const QStringList& codes() const { return m_codes; }
    qsizetype size() const { return m_codes.size(); }
    bool isEmpty() const { return m_codes.isEmpty(); }

private:
    QStringList m_codes;
    QHash<QString, qsizetype> m_count;
};

// The packages of a receipt read in package mode (customer switch 25): the package file its packages go to, the
// number of the open package, the value of the receipt's packages already in that file and the codes of the package
// written last. The open package itself is the receipt's codes in memory, held by the voucher types: its codes, its
// count and its value follow from them (OpenPackageContents), so that nothing that takes a code out of memory, the
// check statement's deletions included, can leave the package holding it.
struct OpenPackage {
    // The package file; empty when the receipt is not read in packages.
    std::filesystem::path soubor;
    qint64 gCisloBaliku = 1;
    // The value of the packages of the receipt in the package file: those it saved, and those the file held when its
    // start appended to it. A dropped package never counts.
    Currency gSumaUlozenych;
    PackageCodes gColKodyPoslBaliku;
};

// The open package of a receipt read in packages, as the codes its voucher types hold make it. NOREAD readings are
// no codes of a package.
struct OpenPackageContents {
    // The codes in type order, a code read twice standing twice (as the package writer writes them).
    QStringList kody;
    // The value: each code text once however often it was read, as a package is weighed against its limit.
    Currency hodnota;
};
// An error names a code that cannot be valued, or says that the sum is beyond the money type's range.
Result<OpenPackageContents> obsahBaliku(const CColStrav& types, const QString& noRead);

// The customer chosen in the customer window (customer mode): the statement screen and prints show it.
struct ZvolenyZakaznik {
    QString gZakCislo;
    QString gZakIC;
    QString gZakNazev;
    QString gZakAdresa;
    QString gZakOdpovida;
    QString gZakTelefon;
    // Element k (1 to 8) is the customer's partner code at the voucher company in position k; element 0 stays
    // empty.
    std::array<QString, 9> gZakCisloSpol;

    // The partner code of the company at a 1-based position; empty outside 1 to 8.
    QString kodPartnera(int position) const {
        return position >= 1 && position <= 8 ? gZakCisloSpol[static_cast<size_t>(position)] : QString();
    }
};

// One receipt: all that decides how it is read, valued, ended and saved. Its start makes it whole; the receipt
// journal carries it while it runs and keeps it in the record of an unsaved receipt, from which a take-up after a
// crash restores it whole. The end of the receipt, the closing and check-statement windows, the package dialog
// and writer, the statements and the valuation of its codes read it; no other window changes it while it runs.
struct Receipt {
    // The road the receipt was started by.
    enum class Start {
        CashDesk,  // the cash-desk dialog (also from the menu)
        Sm,        // the statement-mode dialog with SM, operator and order (also from the menu)
        Sorting,   // the statement-mode dialog's sorting mode: no file, no closing window
        SafeBag,   // a collected safe bag: no dialog, a file of its own until its list is written
        Automatic, // mode AUT: Barcode.txt from the program's start
    };
    Start start = Start::CashDesk;
    PracovniRezim rezim = PracovniRezim::Pokladni;
    KonecPrijmu konec = KonecPrijmu::Std;
    DocumentKind druh = DocumentKind::Faktura;

    // The receipt's file: its day data file (or Barcode.txt), the package file itself on the statement-mode
    // start's package roads, a safe bag's file of its own; empty for a receipt without a file (sorting).
    std::filesystem::path soubor;
    // Its start made the file (a new day file, Barcode.txt emptied): a Storno removes it. Else a Storno puts back
    // what the file held before the receipt.
    bool vytvorenNovy = false;
    // The file was appended to from the statement-mode dialog: a Storno never removes it.
    bool gNemazatSoubor = false;
    // `soubor` is the package file itself, which holds only the packages saved to it; the open package is kept in
    // a file of its own beside it.
    bool doSouboruBaliku = false;
    // Package mode: where its packages go and the open package.
    OpenPackage balik;
    // The lines of an appended file that its start could not book (of no known type, no value): they stay in the
    // file as they were, at every rewrite of it and at the save.
    QStringList nezauctovane;

    // What the statements show and the statement file, the tickets table and the day totals carry: the receipt
    // date (YYMMDD), the SM or cash desk, the operator and the order of the reading, the hand-over date, the depot,
    // envelope and invoice ids (depot mode) and the chosen customer (customer mode).
    QString gDatumPrijmu;
    QString gSM;
    QString gOperator;
    QString gPoradi;
    QDate gDatumOdvodu;
    QString gDepo;
    QString gIdentObalky;
    QString gIdentFA;
    ZvolenyZakaznik zakaznik;
    // The statement date (YYMMDD), set by the statement save from the hand-over date.
    QString gDatumVycetky;

    bool safeBag() const { return rezim == PracovniRezim::SafeBag; }
    bool gTrideni() const { return start == Start::Sorting; }
    // Read in packages: package mode gave it a package file.
    bool vBalicich() const { return !balik.soubor.empty(); }
    // The file the receipt's codes are written to as they are booked: its own file, or beside a package file the
    // open package's file; empty when it has none.
    std::filesystem::path journalFile() const;
    // gDatovySoubor: the name of the receipt's file, without its folder.
    QString gDatovySoubor() const;
    // What the main window's file label shows: the package file in package mode, else the receipt's file.
    std::filesystem::path lblSoubor() const;
};

// The package file of a receipt read into `file` in package mode: the same name with the extension ".bal".
std::filesystem::path packageFileBeside(const std::filesystem::path& file);

// The open package of a receipt read into the package file itself (the statement-mode start's package roads): its
// codes are kept, as they are read, in a file of its own beside the package file, "<package file>.kody", which no
// listing of day data files or package files takes. The package file holds only what the package writer wrote; a
// package save or discard empties this file, and a crash leaves the codes in it for a take-up.
std::filesystem::path openPackageFile(const std::filesystem::path& packageFile);
// Whether `file` is such a file of an open package.
bool isOpenPackageFile(const std::filesystem::path& file);
// The package file an open package's file belongs to.
std::filesystem::path packageFileOf(const std::filesystem::path& openPackage);

} // namespace trv
