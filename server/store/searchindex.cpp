/*
 * Builds an in-memory substring index over each product's two keys and answers searches from it.
 * The constructor appends every key into a Keys buffer and then indexes each buffer. find marks
 * matching rows in a per-row flag vector, checking both key sets, then sorts the marked rows by
 * code and id and maps them to product ids. Keys are upper-cased when indexed and needles when
 * matched, so matching ignores the case of ASCII letters only.
 */
#include "searchindex.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace vlm::server {

namespace {

// Only the bytes a to z change, so UTF-8 multibyte sequences, whose bytes are all 0x80 or above,
// stay intact.
void upperAscii(std::string& s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
}

// Packs three bytes into 24 bits; for example, "ABC" gives 0x414243. The quint8 casts stop a
// signed char from spreading its sign bits.
quint32 triple(const char* p) {
  return quint32(quint8(p[0])) << 16 | quint32(quint8(p[1])) << 8 | quint8(p[2]);
}

}  // namespace

void SearchIndex::Keys::add(const QByteArray& key) {
  starts.push_back(qsizetype(all.size()));
  all.append(key.constData(), size_t(key.size()));
  all.push_back('\n');
}

void SearchIndex::Keys::index() {
  upperAscii(all);
  for (size_t row = 0; row < starts.size(); ++row) {
    const char* key = all.data() + starts[row];
    // The minus one drops the separating newline, so no indexed triple runs into the next key.
    const qsizetype length =
        (row + 1 < starts.size() ? starts[row + 1] : qsizetype(all.size())) - starts[row] - 1;
    for (qsizetype i = 0; i + 3 <= length; ++i) {
      std::vector<int>& rows = triples[triple(key + i)];
      // Rows are visited in ascending order, so checking only the last entry keeps each row at
      // most once per triple.
      if (rows.empty() || rows.back() != int(row)) rows.push_back(int(row));
    }
  }
}

void SearchIndex::Keys::match(const QByteArray& text, std::vector<char>& hit) const {
  std::string needle(text.constData(), size_t(text.size()));
  upperAscii(needle);
  if (needle.empty()) return;
  const char* base = all.data();
  const auto keyEnd = [&](size_t row) {
    return row + 1 < starts.size() ? base + starts[row + 1] - 1 : base + all.size() - 1;
  };
  if (needle.size() >= 3) {
    // The rows holding the needle's rarest three bytes, each checked whole.
    const std::vector<int>* fewest = nullptr;
    for (size_t i = 0; i + 3 <= needle.size(); ++i) {
      const auto it = triples.find(triple(needle.data() + i));
      if (it == triples.end()) return;  // no key holds these three
      // Every triple's row list contains all the true matches, so the shortest list leaves the
      // fewest candidates to confirm with memmem.
      if (!fewest || it->second.size() < fewest->size()) fewest = &it->second;
    }
    for (int row : *fewest) {
      if (hit[size_t(row)]) continue;
      const char* key = base + starts[size_t(row)];
      if (memmem(key, size_t(keyEnd(size_t(row)) - key), needle.data(), needle.size()))
        hit[size_t(row)] = 1;
    }
    return;
  }
  // One or two bytes: a scan of every key.
  const char* end = base + all.size();
  const char* p = base;
  while (p < end) {
    const void* at = memmem(p, size_t(end - p), needle.data(), needle.size());
    if (!at) break;
    const auto offset = qsizetype(static_cast<const char*>(at) - base);
    // The row whose key holds the offset.
    const auto row =
        size_t(std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin() - 1);
    hit[row] = 1;
    // On to the next row's key.
    p = row + 1 < starts.size() ? base + starts[row + 1] : end;
  }
}

SearchIndex::SearchIndex(std::vector<Product> products) {
  ids_.reserve(products.size());
  codes_.reserve(products.size());
  for (Product& p : products) {
    // A match is mapped to its row by where it starts, so a key may hold
    // any byte; only a text with a newline could run from one key into the
    // next, and those are not answered here.
    ids_.push_back(p.id);
    codes_.push_back(std::move(p.code));
    search_.add(p.searchKey);
    compact_.add(p.compactKey);
  }
  search_.index();
  compact_.index();
}

bool SearchIndex::answers(const QString& folded, const QString& compact) {
  return !folded.contains(QLatin1Char('\n')) && !compact.contains(QLatin1Char('\n'));
}

std::vector<int> SearchIndex::find(const QString& folded, const QString& compact,
                                   int limit) const {
  // A zero limit or an empty index returns nothing before any scanning.
  if (folded.isEmpty() || limit == 0 || ids_.empty()) return {};
  std::vector<char> hit(ids_.size(), 0);
  search_.match(folded.toUtf8(), hit);
  if (!compact.isEmpty()) compact_.match(compact.toUtf8(), hit);
  std::vector<size_t> rows;
  for (size_t i = 0; i < hit.size(); ++i)
    if (hit[i]) rows.push_back(i);
  const auto before = [this](size_t a, size_t b) {
    const int c = std::memcmp(codes_[a].constData(), codes_[b].constData(),
                              size_t(std::min(codes_[a].size(), codes_[b].size())));
    if (c != 0) return c < 0;
    if (codes_[a].size() != codes_[b].size()) return codes_[a].size() < codes_[b].size();
    return ids_[a] < ids_[b];
  };
  // partial_sort orders only the first limit rows, which costs less than a full sort when many
  // rows match.
  if (limit > 0 && rows.size() > size_t(limit)) {
    std::partial_sort(rows.begin(), rows.begin() + limit, rows.end(), before);
    rows.resize(size_t(limit));
  } else {
    std::sort(rows.begin(), rows.end(), before);
  }
  std::vector<int> out;
  out.reserve(rows.size());
  for (size_t r : rows) out.push_back(ids_[r]);
  return out;
}

}  // namespace vlm::server
