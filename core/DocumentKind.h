#pragma once

#include <QString>

namespace trv {

// The document kind a receipt is started for, chosen or typed in the combo box of the receipt-start dialogs. It
// belongs to the receipt: it decides which number series of [Data] the receipt's document takes (LastFile, LastDobr,
// LastDovolena, LastDarkove, LastUni) and enters the value rules of the receipt's own codes (a holiday, gift or
// universal cheque may carry its value in thousands).
enum class DocumentKind { Faktura, Dobropis, Dovolena, Darkove, Uni };

inline const QString kDruhFaktura = QStringLiteral("Faktura");
inline const QString kDruhDobropis = QStringLiteral("Dobropis");
inline const QString kDruhDovolena = QStringLiteral("Dovolena");
inline const QString kDruhDarkove = QStringLiteral("Dárkové");
inline const QString kDruhUni = QStringLiteral("Uni");

// The kind a text names. The text must match a kind exactly, letter case included; "Faktura" and any other text
// name the plain kind.
DocumentKind druhDokladuZTextu(const QString& typSeku);
// The kind's own text, the one druhDokladuZTextu reads back.
QString textDruhuDokladu(DocumentKind druh);
// Whether the kind values the cheques that carry their value in thousands by it (holiday, gift, universal).
bool hodnotaVTisicich(DocumentKind druh);

} // namespace trv
