#include "mainwindow/DisplayBox.h"

#include "core/CColStrav.h"

namespace trv {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
} // namespace

DisplayBox::DisplayBox(QObject* parent) : QObject(parent) {}

DisplayBox::~DisplayBox() = default;

void DisplayBox::appendReceived(QStringView chunk) {
    if (chunk.isEmpty())
        return;
    const QString text = chunk.toString();
    m_text.append(text);
    Q_EMIT appended(text);
}

void DisplayBox::appendLine(QStringView line) {
    const QString whole = line.toString() + kCrLf;
    // A line ends where the code buffer ends it, at CR LF: what follows the last one is the reader's begun line.
    const qsizetype lastEnd = m_text.lastIndexOf(kCrLf);
    const qsizetype at = lastEnd < 0 ? 0 : lastEnd + 2;
    if (at == m_text.size()) {
        m_text.append(whole);
        Q_EMIT appended(whole);
        return;
    }
    m_text.insert(at, whole);
    Q_EMIT replaced();
}

void DisplayBox::setText(const QString& text) {
    m_text = text;
    Q_EMIT replaced();
}

void DisplayBox::ObnovZobrazeni(const CColStrav& types, QStringView waiting) {
    // Built in one go, without letting events run in between: a code received meanwhile would otherwise be
    // booked and then vanish from the box when the collected text replaces it.
    QString text;
    for (const auto& type : types) {
        if (!type || !type->Polozky)
            continue;
        for (const auto& item : *type->Polozky) {
            if (!item)
                continue;
            text.append(item->Kod);
            text.append(kCrLf);
        }
    }
    text.append(waiting);
    setText(text);
}

} // namespace trv
