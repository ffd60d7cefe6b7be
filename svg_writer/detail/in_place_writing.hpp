// How the file layer writes a file that it must write in place.
#pragma once

namespace svg::detail {

/// How a regular file that no new file can replace is written (see
/// replaceable in file_output.hpp): at once, when the whole text is at hand,
/// as a document's save has it; or first into a file of its own in the
/// temporary directory, copied in place only when complete, when the text
/// comes piece by piece and a failure meanwhile must leave the old file as it
/// was. Windows writes no file in place: there the choice makes no difference.
enum class InPlaceWriting { Direct, Spooled };

}  // namespace svg::detail
