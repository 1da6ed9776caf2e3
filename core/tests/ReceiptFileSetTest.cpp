#include "core/ReceiptFileSet.h"

#include "core/Receipt.h"
#include "platform/TextFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/fsuid.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>

using namespace trv;
namespace fs = std::filesystem;

namespace {

enum class Op { Delete, Move, Copy, PutAside };

// What stands in the way of a step.
enum class Fault {
    None,
    TargetIsFolder,     // a folder has the target's name
    SourceKindIsFolder, // a folder has the name of the source's kept kind
    ForeignOldStatement, // the old statement file is another user's in a shared folder: it cannot be removed
    ForeignOldKind,      // the old kept kind is another user's: it cannot be removed
    ForeignTargetKind,   // a stale kind at the target is another user's: it cannot be replaced
};

struct Case {
    const char* name;
    Op op;
    DocumentKind sourceKind; // Faktura: none kept
    std::optional<DocumentKind> targetPackages; // the target's package file holds a package of this kind
    bool running = false; // a package-file receipt runs in the package file of the target (of the source: a delete)
    Fault fault = Fault::None;
    const char* refused = nullptr; // a piece of the refusal; nullptr: the operation goes on
    const char* note = nullptr;    // the file the note names as left behind
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

const QByteArray kDay = "11100001\r\n22050002\r\n";
const QByteArray kStatement = "09.12.2026;261209;044;1;11100001;100;01\r\n";
const QByteArray kRewritten = "09.12.2026;261209;011;1;11100001;100;01\r\n";

QByteArray kindBytes(DocumentKind druh) {
    return "[Prijem]\r\nTypSeku=" + textDruhuDokladu(druh).toLatin1() + "\r\n";
}

using Snapshot = std::map<std::string, QByteArray>;

class ReceiptFileSetTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        data = fs::path(dir.path().toStdString()) / "data";
        fs::create_directories(data);
    }

    void write(const std::string& name, const QByteArray& bytes) {
        QFile f(QString::fromStdString((data / name).string()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    Snapshot snapshot() const {
        Snapshot files;
        for (const auto& e : fs::directory_iterator(data)) {
            const std::string name = e.path().filename().string();
            if (e.is_directory()) {
                files[name] = "<folder>";
                continue;
            }
            QFile f(QString::fromStdString(e.path().string()));
            files[name] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
        }
        return files;
    }

    QTemporaryDir dir;
    fs::path data;
};

struct Names {
    std::string source;
    std::string target; // empty for a delete
};

Names namesOf(Op op) {
    switch (op) {
    case Op::Delete:
        return {"261209_044_01_1", ""};
    case Op::Move:
        return {"261209_044_01_1", "261209_011_01_1"};
    case Op::Copy:
        return {"261209_044_01_1", "261212"};
    case Op::PutAside:
        return {"Barcode", "Barcode_20261212_101500"};
    }
    return {};
}

} // namespace

// One step for the whole set of a saved receipt's files. Each operation asks the running receipt's guard for the
// source's and the target's files, refuses a target whose packages hold another kind than the receipt (naming both)
// and keeps theirs when the kinds agree, refuses a folder in the place of a file before anything changes, puts back
// what it changed when a step fails, and once the new set stands tells the old file it could not remove.
TEST_P(ReceiptFileSetTest, MovesTheWholeSetInOneStep) {
    const Case& c = GetParam();
    const bool foreign = c.fault == Fault::ForeignOldStatement || c.fault == Fault::ForeignOldKind ||
                         c.fault == Fault::ForeignTargetKind;
    if (foreign && geteuid() != 0)
        GTEST_SKIP() << "another user's file in a shared folder needs root to set up";
    const Names names = namesOf(c.op);
    const std::string& src = names.source;
    const std::string& dst = names.target;
    write(src + ".txt", kDay);
    write(src + ".vyc", kStatement);
    if (c.sourceKind != DocumentKind::Faktura)
        write(src + ".druh", kindBytes(c.sourceKind));
    if (c.op == Op::Copy)
        write(dst + ".txt", "33300003\r\n");
    if (c.targetPackages) {
        write(dst + ".bal", "#1\r\n11100001\r\n");
        if (*c.targetPackages != DocumentKind::Faktura)
            write(dst + ".druh", kindBytes(*c.targetPackages));
    }
    switch (c.fault) {
    case Fault::TargetIsFolder:
        fs::remove(data / (dst + ".txt"));
        fs::create_directories(data / (dst + ".txt") / "x");
        break;
    case Fault::SourceKindIsFolder:
        fs::create_directories(data / (src + ".druh") / "x");
        break;
    case Fault::ForeignTargetKind:
        write(dst + ".druh", kindBytes(DocumentKind::Darkove));
        break;
    default:
        break;
    }

    std::optional<Receipt> running;
    if (c.running) {
        Receipt r;
        r.start = Receipt::Start::Sm;
        r.soubor = data / ((dst.empty() ? src : dst) + ".bal");
        r.doSouboruBaliku = true;
        r.balik.soubor = r.soubor;
        r.gSM = QStringLiteral("044");
        running = r;
    }
    const ReceiptFileGuard guard([&]() -> const Receipt* { return running ? &*running : nullptr; }, {});

    if (foreign) {
        // A shared folder (sticky, as /tmp): each user removes and renames only his own files. Every file but the
        // other user's is the operator's.
        const std::string other = c.fault == Fault::ForeignOldStatement ? src + ".vyc"
                                  : c.fault == Fault::ForeignOldKind    ? src + ".druh"
                                                                        : dst + ".druh";
        for (const auto& e : fs::directory_iterator(data)) {
            if (e.path().filename() != other) {
                ASSERT_EQ(::chown(e.path().c_str(), 65534, 65534), 0);
            }
        }
        fs::permissions(data.parent_path(),
                        fs::perms::others_read | fs::perms::others_exec | fs::perms::group_read | fs::perms::group_exec,
                        fs::perm_options::add);
        fs::permissions(data, fs::perms::all | fs::perms::sticky_bit);
    }
    const Snapshot before = snapshot();

    if (foreign)
        setfsuid(65534);
    QString message;
    QString note;
    bool ok = false;
    const auto take = [&](const Result<ReceiptFileSet::Done>& done) {
        ok = done.ok();
        message = done.message();
        if (ok)
            note = done.value().note;
    };
    switch (c.op) {
    case Op::Delete:
        take(ReceiptFileSet::remove(data / (src + ".txt"), guard));
        break;
    case Op::Move: {
        ReceiptFileSet::Rewrites rewrites;
        rewrites.statement = [](const fs::path& into) { return TextFiles::writeBytes(into, kRewritten); };
        rewrites.newSm = QStringLiteral("011");
        take(ReceiptFileSet::move(data / (src + ".txt"), data / (dst + ".txt"), rewrites, guard,
                                  ReceiptFileGuard::Writer::DataFileChangeSm));
        break;
    }
    case Op::Copy:
        take(ReceiptFileSet::copy(data / (src + ".txt"), data / (dst + ".txt"), guard));
        break;
    case Op::PutAside: {
        const Status put = ReceiptFileSet::putAside(data / (src + ".txt"), data / (dst + ".txt"));
        ok = put.ok();
        message = put.message();
        break;
    }
    }
    if (foreign)
        setfsuid(0);
    const Snapshot after = snapshot();

    if (c.refused != nullptr) {
        EXPECT_FALSE(ok);
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.refused))) << message.toStdString();
        EXPECT_EQ(after, before) << "a refused or failed operation leaves every file as it was";
        return;
    }
    ASSERT_TRUE(ok) << message.toStdString();
    if (c.note == nullptr) {
        EXPECT_TRUE(note.isEmpty()) << note.toStdString();
    } else {
        EXPECT_TRUE(note.contains(QString::fromUtf8(c.note))) << note.toStdString();
    }

    const auto has = [&](const std::string& name) {
        const auto it = after.find(name);
        return it == after.end() ? QByteArray("<none>") : it->second;
    };
    const QByteArray sourceKind =
        c.sourceKind == DocumentKind::Faktura ? QByteArray("<none>") : kindBytes(c.sourceKind);
    // What a file left behind by a note holds: the old one, as it was.
    const auto left = [&](const std::string& name, const QByteArray& was) {
        return c.note != nullptr && name == c.note ? was : QByteArray("<none>");
    };
    switch (c.op) {
    case Op::Delete:
        EXPECT_EQ(has(src + ".txt"), "<none>");
        EXPECT_EQ(has(src + ".vyc"), left(src + ".vyc", kStatement));
        EXPECT_EQ(has(src + ".druh"), "<none>");
        break;
    case Op::Move:
    case Op::PutAside:
        EXPECT_EQ(has(dst + ".txt"), kDay);
        EXPECT_EQ(has(dst + ".vyc"), c.op == Op::Move ? kRewritten : kStatement);
        EXPECT_EQ(has(dst + ".druh"), sourceKind);
        EXPECT_EQ(has(src + ".txt"), "<none>");
        EXPECT_EQ(has(src + ".vyc"), left(src + ".vyc", kStatement));
        EXPECT_EQ(has(src + ".druh"), left(src + ".druh", sourceKind));
        break;
    case Op::Copy:
        EXPECT_EQ(has(dst + ".txt"), kDay);
        EXPECT_EQ(has(dst + ".druh"), sourceKind);
        EXPECT_EQ(has(src + ".txt"), kDay);
        EXPECT_EQ(has(src + ".druh"), sourceKind);
        break;
    }
    if (c.targetPackages) { // the packages are never touched
        EXPECT_EQ(has(dst + ".bal"), QByteArray("#1\r\n11100001\r\n"));
    }
    for (const auto& [name, bytes] : after)
        EXPECT_FALSE(QString::fromStdString(name).endsWith(QStringLiteral(".tmp"))) << name;
}

INSTANTIATE_TEST_SUITE_P(
    , ReceiptFileSetTest,
    ::testing::Values(
        Case{"DeletePlain", Op::Delete, DocumentKind::Faktura, {}},
        Case{"DeleteTakesTheKind", Op::Delete, DocumentKind::Dovolena, {}},
        Case{"DeleteOfTheRunningReceiptsName", Op::Delete, DocumentKind::Dovolena, {}, true, Fault::None,
             "patří běžícímu příjmu"},
        Case{"DeleteWithAFolderForItsKind", Op::Delete, DocumentKind::Faktura, {}, false, Fault::SourceKindIsFolder,
             "je složka"},
        Case{"DeleteWithAStatementFileItCannotRemove", Op::Delete, DocumentKind::Dovolena, {}, false,
             Fault::ForeignOldStatement, nullptr, "261209_044_01_1.vyc"},
        Case{"MoveCarriesTheKind", Op::Move, DocumentKind::Dovolena, {}},
        Case{"MovePlainOntoHolidayPackages", Op::Move, DocumentKind::Faktura, DocumentKind::Dovolena, false,
             Fault::None, "jsou druhu Dovolena, soubor"},
        Case{"MoveHolidayOntoPlainPackages", Op::Move, DocumentKind::Dovolena, DocumentKind::Faktura, false,
             Fault::None, "je druhu Dovolena"},
        Case{"MoveHolidayOntoHolidayPackages", Op::Move, DocumentKind::Dovolena, DocumentKind::Dovolena},
        Case{"MoveOntoTheRunningReceiptsName", Op::Move, DocumentKind::Faktura, {}, true, Fault::None,
             "patří běžícímu příjmu"},
        Case{"MoveOntoAFolder", Op::Move, DocumentKind::Dovolena, {}, false, Fault::TargetIsFolder, "již existuje"},
        Case{"MoveWithAFolderForItsKind", Op::Move, DocumentKind::Faktura, {}, false, Fault::SourceKindIsFolder,
             "je složka"},
        Case{"MoveWithAStatementFileItCannotRemove", Op::Move, DocumentKind::Faktura, {}, false,
             Fault::ForeignOldStatement, nullptr, "261209_044_01_1.vyc"},
        Case{"MoveWithAKindItCannotRemove", Op::Move, DocumentKind::Dovolena, {}, false, Fault::ForeignOldKind,
             nullptr, "261209_044_01_1.druh"},
        Case{"MoveOverAStaleKindItCannotReplacePutsEverythingBack", Op::Move, DocumentKind::Dovolena, {}, false,
             Fault::ForeignTargetKind, "261209_011_01_1.druh"},
        Case{"CopyPlainOntoHolidayPackages", Op::Copy, DocumentKind::Faktura, DocumentKind::Dovolena, false,
             Fault::None, "jsou druhu Dovolena, soubor"},
        Case{"CopyHolidayOntoPlainPackages", Op::Copy, DocumentKind::Dovolena, DocumentKind::Faktura, false,
             Fault::None, "je druhu Dovolena"},
        Case{"CopyHolidayOntoHolidayPackages", Op::Copy, DocumentKind::Dovolena, DocumentKind::Dovolena},
        Case{"CopyOntoTheRunningReceiptsName", Op::Copy, DocumentKind::Dovolena, {}, true, Fault::None,
             "patří běžícímu příjmu"},
        Case{"CopyOntoAFolder", Op::Copy, DocumentKind::Dovolena, {}, false, Fault::TargetIsFolder, "je složka"},
        Case{"CopyOverAStaleKindItCannotReplacePutsTheFileBack", Op::Copy, DocumentKind::Dovolena, {}, false,
             Fault::ForeignTargetKind, "261212.druh"},
        Case{"PutAsideTakesTheStatementFileAndTheKind", Op::PutAside, DocumentKind::Dovolena, {}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
