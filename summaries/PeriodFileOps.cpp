#include "summaries/PeriodFileOps.h"

#include "core/AppState.h"
#include "core/CColStrav.h"
#include "core/ReceiptFileGuard.h"
#include "core/SettingsLoader.h"
#include "platform/Progress.h"
#include "platform/TextFiles.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;

namespace trv {

namespace {

// A file written on a thread of its own from pieces of text made on the caller's thread, the window's. A write
// may wait on the disk for a few tenths of a second when the system has much to write back, and the end of the
// file waits until all of it is on the disk: the window keeps answering meanwhile and hears a cancel.
class WriterThread {
public:
    WriterThread(const fs::path& file, TextEncoding encoding)
        : m_thread([this, file, encoding] {
              const Status written = TextFiles::writeLines(
                  file, [this](const TextFiles::LineSink& line) { return produce(line); }, encoding);
              const std::lock_guard lock(m_mutex);
              m_written = written;
              m_ended = true;
              m_changed.notify_all();
          }) {}
    ~WriterThread() {
        if (m_thread.joinable()) {
            end(false);
            m_thread.join();
        }
    }
    WriterThread(const WriterThread&) = delete;
    WriterThread& operator=(const WriterThread&) = delete;

    // Hands on a piece of lines joined by CR LF (the writer ends it with the last one). While the writer is
    // that far behind, `waiting` is asked between short waits; false when it said stop or the writer has ended
    // (it failed: finish tells why).
    bool hand(QString piece, const std::function<bool()>& waiting) {
        std::unique_lock lock(m_mutex);
        while (m_pieces.size() >= kQueued && !m_ended) {
            if (m_changed.wait_for(lock, kWaitMs, [this] { return m_pieces.size() < kQueued || m_ended; }))
                break;
            lock.unlock();
            const bool going = waiting();
            lock.lock();
            if (!going)
                return false;
        }
        if (m_ended)
            return false;
        m_pieces.push_back(std::move(piece));
        m_changed.notify_all();
        return true;
    }

    // Ends the file, kept (it replaces the old one) or dropped (the old one stays), and waits for the writer,
    // asking `waiting` between short waits. What the writer did.
    Status finish(bool keep, const std::function<void()>& waiting) {
        end(keep);
        std::unique_lock lock(m_mutex);
        while (!m_changed.wait_for(lock, kWaitMs, [this] { return m_ended; })) {
            lock.unlock();
            waiting();
            lock.lock();
        }
        lock.unlock();
        m_thread.join();
        return m_written;
    }

private:
    // The pieces waiting for the writer at most: a few megabytes.
    static constexpr size_t kQueued = 8;
    static constexpr std::chrono::milliseconds kWaitMs{20};

    void end(bool keep) {
        const std::lock_guard lock(m_mutex);
        if (m_end)
            return;
        m_end = true;
        m_keep = keep;
        if (!keep)
            m_pieces.clear();
        m_changed.notify_all();
    }

    // On the writer's thread: the pieces as they come, until the file is ended.
    bool produce(const TextFiles::LineSink& line) {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return !m_pieces.empty() || m_end; });
            if (m_end && !m_keep)
                return false;
            if (m_pieces.empty())
                return true;
            const QString piece = std::move(m_pieces.front());
            m_pieces.pop_front();
            m_changed.notify_all();
            lock.unlock();
            line(piece);
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<QString> m_pieces;
    bool m_end = false;
    bool m_keep = false;
    bool m_ended = false;
    Status m_written;
    // Last: started once the members it uses are there.
    std::thread m_thread;
};

} // namespace

Result<fs::path> souborStravenek(const AppState& state, const QDateTime& click) {
    const auto folder = DejCestuExportu(state.config);
    if (!folder.ok())
        return folder.error();
    return folder.value() /
           (click.toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral(".txt")).toStdU16String();
}

Result<qint64> ulozStravenky(const PeriodCollection& col, const TypeChoice& choice, const fs::path& file,
                             const ReceiptFileGuard& receipts, Progress* progress) {
    if (Status free = receipts.check(ReceiptFileGuard::Writer::TicketList, file); !free.ok())
        return free.error();
    const StoredCodes& codes = *col.codes;
    std::vector<const StoredCodes::List*> shown;
    qint64 total = 0;
    int index = 0;
    for (const auto& t : *col.types) {
        if (choice.shows(t->Nazev)) {
            shown.push_back(&codes.codes(index));
            total += qint64(shown.back()->size());
        }
        ++index;
    }
    // The progress is told every so many codes: often enough to keep the window painting and the cancel
    // answered, seldom enough to cost nothing beside the writing. The codes go to the writer as many lines at a
    // time, joined by CR LF (the writer ends the piece with the last one): the same bytes as a line at a time,
    // at a fraction of the calls.
    constexpr qint64 kStep = 1 << 12;
    qint64 count = 0;
    bool cancelled = false;
    qint64 told = 0;
    const auto going = [&](qint64 done) {
        told = done;
        cancelled = progress && !progress->step(done, total);
        return !cancelled;
    };
    WriterThread writer(file, TextEncoding::Windows1250);
    // Whether every code went to the writer, the operator going on all along.
    const auto handAll = [&] {
        if (!going(0))
            return false;
        QString piece;
        qint64 inPiece = 0;
        qint64 walked = 0;
        // While the writer is behind, the window is told the same step again.
        const auto hand = [&] {
            const bool handed = inPiece == 0 || writer.hand(std::move(piece), [&] { return going(walked); });
            piece = QString();
            inPiece = 0;
            return handed;
        };
        for (const StoredCodes::List* list : shown) {
            for (const auto& c : *list) {
                // A NOREAD reading is exactly a code of the NOREAD text (the booking marks it so).
                if (!codes.isNoRead(c)) {
                    if (inPiece++ > 0)
                        piece.append(u"\r\n");
                    codes.appendKod(c, piece);
                    ++count;
                }
                if (++walked % kStep == 0 && (!hand() || !going(walked)))
                    return false;
            }
        }
        return hand() && going(total);
    };
    const bool handed = handAll();
    // While the writer ends the file, the window is told the last step again. After the last step, a cancel comes
    // too late: the list is written.
    const Status written = writer.finish(handed, [&] {
        if (progress)
            (void)progress->step(told, total);
    });
    if (cancelled)
        return Error{0, Progress::cancelledText()};
    if (!written.ok())
        return written.error();
    return count;
}

bool zruseno(const Error& error) {
    return error.message == Progress::cancelledText();
}

QString zpravaUlozeno(qint64 count, const fs::path& file) {
    return QStringLiteral("Bylo uloženo ") + QString::number(count) + QStringLiteral(" stravenek do souboru ") +
           TextFiles::toQString(file) + QStringLiteral(".");
}

Status prejmenujSafeBag(const fs::path& folder) {
    const auto files = TextFiles::listFolder(folder);
    if (!files.ok())
        return files.error();
    QStringList failed;
    for (const fs::path& f : files.value()) {
        const QString name = TextFiles::toQString(f.filename());
        if (name.size() <= 10 || !name.endsWith(QStringLiteral(".sfb")))
            continue;
        fs::path target = f; // the name's own bytes, only the suffix changed
        target.replace_extension(".exp");
        std::error_code ec;
        if (fs::exists(target, ec)) {
            failed.append(
                QStringLiteral("%1 (soubor %2 už existuje)").arg(name, TextFiles::toQString(target.filename())));
            continue;
        }
        if (const Status moved = TextFiles::move(f, target); !moved.ok())
            failed.append(moved.message());
    }
    if (failed.isEmpty())
        return Status::success();
    return Status::fail(QStringLiteral("Soubory safe bagů ve složce %1 nebyly označeny jako převzaté: %2")
                            .arg(TextFiles::toQString(folder), failed.join(QStringLiteral("; "))));
}

} // namespace trv
