#pragma once

#include <QObject>
#include <QString>
#include <QStringView>

namespace trv {

class CColStrav;

// The text of the display box rtbStrav: what the current receipt received, line by line, each line ended by CR LF.
// It is a display for the operator and nothing else: no file is written from it (the receipt's file holds the codes
// booked, through its journal), so the window shows this text and never keeps one of its own.
//
// Every source adds to it by one rule, the rule of the code buffer: the reader's stream goes to the end as it comes
// (it may begin a line and complete it later); a whole line of any other source (a scanned bar code, a typed code, a
// NOREAD) goes after the complete lines and before a line the reader has only begun, so that neither is cut and the
// lines stand in the order they are booked.
class DisplayBox final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DisplayBox)

public:
    explicit DisplayBox(QObject* parent = nullptr);
    ~DisplayBox() override;

    const QString& text() const { return m_text; }
    // A chunk of the reader's stream, exactly as received, at the end.
    void appendReceived(QStringView chunk);
    // A whole line, CR LF added, before a line the reader has begun.
    void appendLine(QStringView line);
    void setText(const QString& text);
    void clear() { setText(QString()); }

    // ObnovZobrazeni: the codes held in memory, every type in collection order, one per line, followed by what
    // waits to be processed (`waiting`, the code buffer's text, a line the reader has begun among it), which would
    // otherwise vanish from the box though it is booked next.
    void ObnovZobrazeni(const CColStrav& types, QStringView waiting = {});

Q_SIGNALS:
    // Text was added at the end.
    void appended(const QString& chunk);
    // The whole text was replaced (or a line went in before the reader's begun line).
    void replaced();

private:
    QString m_text;
};

} // namespace trv
