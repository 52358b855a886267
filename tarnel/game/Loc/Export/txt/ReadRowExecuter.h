#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include <tarnel/game/Loc/Export/txt/GTXT.h>

namespace g::txt {

class GTXTPool;
class GTXTTextDecoder;

// Fills one row from the fields of one line: `row` is a fresh clone of the prototype,
// `fieldsName` the header line's fields and `data` the line's fields (never empty: a line
// without a tab is one field). An executer that meets a line it cannot use throws; a
// std::out_of_range it throws reaches the reader's caller as GTXTOutOfRange with the line's
// number in front of its message.
using ReadRowExecuter = std::function<void(GTXT& row, std::span<const std::u16string> fieldsName,
                                           std::span<const std::u16string> data)>;

// A row filler that can also make a row straight from a line's fields as the table's UTF-8
// bytes: it decodes only the fields it keeps, straight into the new row, instead of being handed
// every field as a UTF-16 copy to copy again into a clone. Both forms must give equal rows and
// throw alike for the same line.
class Utf8RowFiller {
 public:
  virtual ~Utf8RowFiller() = default;

  // The filler as an executer: fills `row`, a clone of the prototype, from `data` in UTF-16.
  virtual void Fill(GTXT& row, std::span<const std::u16string> fieldsName,
                    std::span<const std::u16string> data) const = 0;
  // The row that cloning `prototype` and filling the clone from `data` would give, with
  // `data` as UTF-8 that `decoder` turns into texts as the reader would. The row may be made
  // in `pool` (see GTXT::CloneInto).
  virtual GTXTPtr<GTXT> MakeRow(const GTXT& prototype, GTXTPool& pool,
                                std::span<const std::u16string> fieldsName,
                                std::span<const std::string_view> data,
                                GTXTTextDecoder& decoder) const = 0;
};

// The executer form of a Utf8RowFiller. GTXTStorage::ReadTXT recognises an executer that holds
// one and has it make every row; anyone else calls it as any executer.
class Utf8RowExecuter {
 public:
  explicit Utf8RowExecuter(std::shared_ptr<const Utf8RowFiller> filler)
      : m_filler(std::move(filler)) {}

  void operator()(GTXT& row, std::span<const std::u16string> fieldsName,
                  std::span<const std::u16string> data) const {
    m_filler->Fill(row, fieldsName, data);
  }
  const Utf8RowFiller& Filler() const { return *m_filler; }

 private:
  std::shared_ptr<const Utf8RowFiller> m_filler;
};

}  // namespace g::txt
