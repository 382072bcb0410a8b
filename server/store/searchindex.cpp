#include "searchindex.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace vlm::server {

namespace {

void upperAscii(std::string& s, qsizetype from) {
  for (auto i = size_t(from); i < s.size(); ++i)
    if (s[i] >= 'a' && s[i] <= 'z') s[i] = char(s[i] - 'a' + 'A');
}

void append(std::string& all, std::vector<qsizetype>& starts, const QByteArray& key) {
  starts.push_back(qsizetype(all.size()));
  all.append(key.constData(), size_t(key.size()));
  all.push_back('\n');
}

}  // namespace

SearchIndex::SearchIndex(std::vector<Product> products) {
  ids_.reserve(products.size());
  codes_.reserve(products.size());
  for (Product& p : products) {
    // A match is mapped to its row by where it starts, so a key may hold
    // any byte; only a text with a newline could run from one key into the
    // next, and those are not answered here.
    ids_.push_back(p.id);
    codes_.push_back(std::move(p.code));
    append(search_, searchStarts_, p.searchKey);
    append(compact_, compactStarts_, p.compactKey);
  }
  upperAscii(search_, 0);
  upperAscii(compact_, 0);
}

void SearchIndex::match(const std::string& keys, const std::vector<qsizetype>& starts,
                        const QByteArray& text, std::vector<char>& hit) const {
  std::string needle(text.constData(), size_t(text.size()));
  upperAscii(needle, 0);
  if (needle.empty()) return;
  const char* base = keys.data();
  const char* end = base + keys.size();
  const char* p = base;
  while (p < end) {
    const void* at = memmem(p, size_t(end - p), needle.data(), needle.size());
    if (!at) break;
    const auto offset = qsizetype(static_cast<const char*>(at) - base);
    // The row whose key holds the offset.
    const auto row = size_t(std::upper_bound(starts.begin(), starts.end(), offset) -
                            starts.begin() - 1);
    hit[row] = 1;
    // On to the next row's key.
    p = row + 1 < starts.size() ? base + starts[row + 1] : end;
  }
}

bool SearchIndex::answers(const QString& folded, const QString& compact) {
  return !folded.contains(QLatin1Char('\n')) && !compact.contains(QLatin1Char('\n'));
}

std::vector<int> SearchIndex::find(const QString& folded, const QString& compact,
                                   int limit) const {
  if (folded.isEmpty() || limit == 0 || ids_.empty()) return {};
  std::vector<char> hit(ids_.size(), 0);
  match(search_, searchStarts_, folded.toUtf8(), hit);
  if (!compact.isEmpty()) match(compact_, compactStarts_, compact.toUtf8(), hit);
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
