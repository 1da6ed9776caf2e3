/*
 * In package/week mode, runs the booking's VyhodDupl on the month's last package and reads its
 * sums for the main window's status bar. A failed sum goes to the operator as an error and the
 * hook is skipped.
 */
#include "closing/PackageSums.h"

#include "closing/ClosingHooks.h"
#include "core/AppState.h"
#include "core/Booking.h"
#include "core/CColStrav.h"
#include "core/ReaderControl.h"
#include "platform/Prompts.h"

namespace trv {

void souctyBaliku(AppState& state, Prompts& prompts, const ClosingHooks& hooks) {
    if (!state.sw.gFBalikyTyden || !state.gColStravBalik)
        return;
    // The booking needs a reader control, and nothing is reading at this point.
    NullReaderControl noReader;
    Booking(state, *state.gColStravBalik, prompts, noReader).VyhodDupl();
    if (Status summed = state.gColStravBalik->nactiSouctyStravenek(); !summed.ok()) {
        prompts.error(summed.message());
        return;
    }
    // An empty hook leaves the sums unshown.
    if (hooks.zobrazSouctyBaliku)
        hooks.zobrazSouctyBaliku(state.gColStravBalik->GetStrSum());
}

} // namespace trv
