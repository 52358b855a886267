#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include <tarnel/game/Loc/Export/txt/GTXT.h>
#include <tarnel/game/Loc/Export/txt/ReadRowExecuter.h>

namespace g::txt {

// Base of the storages a text table is read into, and the table reader.
//
// A table file (see TXTFile) holds UTF-8 text: lines end at '\n' and fields are separated by
// '\t'; nothing else is stripped (a '\r' before '\n' stays in the last field, a byte-order
// mark stays in the first header field) and empty fields are kept. Line 1 is the header and
// is handed to the executer with every row; every later line is a row, except an empty piece
// after the last '\n'. Text that is not valid UTF-8 reads with U+FFFD in its place.
//
// ReadTXT reads the whole table before it calls TxtComplete, once, with every row in file
// order (an empty list for a header alone). Rows of a prototype that has a pooled form
// (GTXT::CloneInto) share one GTXTPool per read; an executer that is a Utf8RowExecuter makes
// each row itself from the line's UTF-8 fields. On any failure it throws and TxtComplete is not
// called: a table is never read in part. Failures: GTXTOutOfRange (file too short, or a row
// its executer rejects, with the line number), g::utils::GCompressError (not gzip after
// unscrambling), GTXTNotFound (no such file), or whatever else the executer throws.
class GTXTStorage {
 public:
  virtual ~GTXTStorage() = default;

  // Receives the rows of a table that read completely.
  virtual void TxtComplete(GTXTList dataList) = 0;

  static void ReadTXT(std::span<const uint8_t> fileData, GTXTStorage& storage, const GTXT& gtxt,
                      const ReadRowExecuter& executer);
  static void ReadTXT(const std::filesystem::path& path, GTXTStorage& storage, const GTXT& gtxt,
                      const ReadRowExecuter& executer);

 protected:
  GTXTStorage() = default;
  GTXTStorage(const GTXTStorage&) = default;
  GTXTStorage& operator=(const GTXTStorage&) = default;
};

}  // namespace g::txt
