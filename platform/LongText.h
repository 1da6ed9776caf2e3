#pragma once

#include <QString>
#include <QStringView>

namespace trv::LongText {

/// Stored data named in a message or a log line (a refused code, a line of a file) as it is told: whole when it is
/// short; else its beginning, an ellipsis and its length in characters. A stored line may be megabytes long, and a
/// box or a log that lays it out stops the program for minutes; the operator still learns what it began with and how
/// long it was.
QString named(QStringView text);
constexpr qsizetype kNamedLength = 60;

/// The text cut as `named` cuts it, after its first `keep` characters (whole when it has no more).
QString cut(QStringView text, qsizetype keep);

/// A text as a log of lines keeps it: each of its lines longer than kLoggedLineLength (with room for the length a cut
/// names, so that a line cut once is not cut again) is cut to kLoggedLineLength characters the way `named` cuts,
/// naming its length. Unchanged when every line fits.
QString logged(QStringView text);
constexpr qsizetype kLoggedLineLength = 2000;

} // namespace trv::LongText
