/*
 * Converts document kinds to and from their text and tells which kinds value cheques carrying
 * their value in thousands; textDruhuDokladu gives back the very text druhDokladuZTextu reads.
 */
#include "core/DocumentKind.h"

namespace trv {

// Compared exactly: "dobropis" in lower case does not match and gives the plain kind.
DocumentKind druhDokladuZTextu(const QString& typSeku) {
    if (typSeku == kDruhDobropis)
        return DocumentKind::Dobropis;
    if (typSeku == kDruhDovolena)
        return DocumentKind::Dovolena;
    if (typSeku == kDruhDarkove)
        return DocumentKind::Darkove;
    if (typSeku == kDruhUni)
        return DocumentKind::Uni;
    return DocumentKind::Faktura;
}

// The Faktura case breaks out to the shared final return, so kDruhFaktura is the answer for it.
QString textDruhuDokladu(DocumentKind druh) {
    switch (druh) {
    case DocumentKind::Dobropis:
        return kDruhDobropis;
    case DocumentKind::Dovolena:
        return kDruhDovolena;
    case DocumentKind::Darkove:
        return kDruhDarkove;
    case DocumentKind::Uni:
        return kDruhUni;
    case DocumentKind::Faktura:
        break;
    }
    return kDruhFaktura;
}

bool hodnotaVTisicich(DocumentKind druh) {
    return druh == DocumentKind::Dovolena || druh == DocumentKind::Darkove || druh == DocumentKind::Uni;
}

} // namespace trv
