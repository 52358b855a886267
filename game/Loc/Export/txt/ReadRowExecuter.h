#pragma once

#include <functional>
#include <span>
#include <string>

#include "game/Loc/Export/txt/GTXT.h"

namespace g::txt {

// Fills one row from the fields of one line: `row` is a fresh clone of the prototype,
// `fieldsName` the header line's fields and `data` the line's fields (never empty: a line
// without a tab is one field). An executer that meets a line it cannot use throws; a
// std::out_of_range it throws reaches the reader's caller as GTXTOutOfRange with the line's
// number in front of its message.
using ReadRowExecuter = std::function<void(GTXT& row, std::span<const std::u16string> fieldsName,
                                           std::span<const std::u16string> data)>;

}  // namespace g::txt
