#include "summaries/PeriodState.h"

#include "core/CColStrav.h"
#include "core/CPolozka.h"
#include "core/CStrav.h"
#include "platform/Conventions.h"

namespace trv {

std::vector<TypeEntry> typeEntries(const CColStrav& types, const QString& allText) {
    std::vector<TypeEntry> entries;
    int counter = 0;
    if (types.count() != 1)
        entries.push_back({allText, 0});
    else
        counter = -1;
    for (const auto& t : types)
        entries.push_back({t->Nazev, ++counter});
    return entries;
}

int PeriodCollection::pocetSkupin() const {
    return typStrav ? typStrav->pocetSpolecnosti() : 0;
}

QString PeriodCollection::nazevSkupiny(int g) const {
    const auto group = typStrav ? typStrav->Item(g) : nullptr;
    return group ? group->Nazev : QString();
}

Result<PeriodCollection> nactiKolekciObdobi(AppState& state, Prompts& prompts, const Clock& clock, bool groups) {
    PeriodCollection c;
    c.types = std::make_shared<CColStrav>(state, prompts, clock);
    if (const Status loaded = groups ? c.types->NactiINIGroup() : c.types->NactiINI(); !loaded.ok())
        return loaded.error();
    if (groups) {
        // Group g is named after the g-th type of the definitions as they are now, read with the group numbers
        // that point at them, never after the program's collection, which the editor may have changed.
        auto typStrav = std::make_shared<CColStrav>(state, prompts, clock);
        if (const Status loaded = typStrav->NactiINI(); !loaded.ok())
            return loaded.error();
        c.typStrav = std::move(typStrav);
    } else {
        c.typStrav = c.types;
    }
    c.codes = std::make_shared<StoredCodes>(c.types->count());
    return c;
}

void naplnPolozky(const PeriodCollection& collection) {
    int index = 0;
    for (const auto& t : *collection.types) {
        auto polozky = std::make_shared<CColPolozky>();
        for (const auto& c : collection.codes->codes(index)) {
            auto item = std::make_shared<CPolozka>();
            item->Kod = collection.codes->kod(c);
            item->TypNacteni = 1;
            item->dataFile = collection.codes->fileName(c.file);
            item->setTypS(t);
            // Valued by the exports as the period's load valued it: a statement line's code at the value the line
            // states, any other as its own receipt valued it.
            item->setDruhUlozeni(collection.codes->fileKind(c.file));
            if (!collection.codes->isNoRead(c))
                item->setUlozenaHodnota(collection.codes->value(c));
            polozky->Add(std::move(item));
        }
        t->Polozky = std::move(polozky);
        ++index;
    }
}

QDate vypocitejPerioduDelvity(const QDate& today) {
    if (!today.isValid())
        return today;
    if (today.day() > 15)
        return QDate(today.year(), today.month(), 15);
    return lastDayOfPreviousMonth(today);
}

} // namespace trv
