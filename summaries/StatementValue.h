#pragma once

#include "platform/Currency.h"
#include "platform/Result.h"

#include <optional>
#include <string_view>

namespace trv {

// What a statement line's code is worth, for every reader of statement files. A statement file carries each code's
// value as its receipt's statement showed it (the value field after the code, written "###0.00", read with a comma or
// a point): that figure is the code's, so that the screen, the prints, the exports and the period's sums of one run
// give the statement's own figures, whatever kind is kept beside the file (a statement saved before kinds were kept
// has none, and its holiday codes would otherwise be worth a tenth). A line without a value field leaves the value to
// its code: `ownValue()` gives it, by the code's type and the kind kept for the file, as for a code of a day file. A
// value field that is not wholly an amount (Currency::parse) gives nullopt: the line is left out and told, never
// valued otherwise than its statement showed it.
template <typename OwnValue>
std::optional<Result<Currency>> statementCodeValue(std::optional<std::string_view> valueField, OwnValue&& ownValue) {
    if (!valueField)
        return Result<Currency>(ownValue());
    if (const std::optional<Currency> stated = Currency::parse(*valueField))
        return Result<Currency>(*stated);
    return std::nullopt;
}

} // namespace trv
