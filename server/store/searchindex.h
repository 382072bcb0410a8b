#pragma once
// The catalogue's search keys in memory: the product search scans them here
// instead of running LIKE over every row of the products table, and asks the
// database only for the rows it found.
//
// Matching is that of SQLite's LIKE '%text%': a key holds the text when the
// text occurs in it, ASCII letters compared without case, every other byte
// as it is. The order is that of ORDER BY code, id (codes compared byte by
// byte, as SQLite's BINARY collation compares texts).
#include <QByteArray>
#include <QString>
#include <unordered_map>
#include <vector>

namespace vlm::server {

class SearchIndex {
 public:
  struct Product {
    int id = 0;
    QByteArray code;        // UTF-8
    QByteArray searchKey;   // UTF-8, the folded key
    QByteArray compactKey;  // UTF-8
  };

  SearchIndex() = default;
  explicit SearchIndex(std::vector<Product> products);

  // Ids of the products whose search key holds `folded` or (when `compact`
  // is not empty) whose compact key holds `compact`, ordered by code and id,
  // at most `limit` of them (a negative limit: all). An empty `folded`
  // finds nothing.
  std::vector<int> find(const QString& folded, const QString& compact, int limit) const;

  int size() const { return int(ids_.size()); }
  // Whether find() answers for these texts: not for a text holding a line
  // break (searches never do: folding drops control characters).
  static bool answers(const QString& folded, const QString& compact);

 private:
  struct Keys {
    // The keys upper-cased in ASCII, one after the other with a newline
    // between, and where each row's key starts.
    std::string all;
    std::vector<qsizetype> starts;
    // For each three bytes that occur in some key (as a 24-bit number), the
    // rows whose key holds them, in row order.
    std::unordered_map<quint32, std::vector<int>> triples;
    void add(const QByteArray& key);
    void index();
    // Marks the rows whose key holds `text`.
    void match(const QByteArray& text, std::vector<char>& hit) const;
  };

  std::vector<int> ids_;
  std::vector<QByteArray> codes_;
  Keys search_, compact_;
};

}  // namespace vlm::server
