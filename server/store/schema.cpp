/*
 * Keeps the database schema as an ordered list of migration steps and turns one step into the
 * statements a given engine runs. The list is built once and handed out by reference, so every
 * caller sees the same steps in the same order, and a step's position in the list is the version
 * it starts from. Each step holds shared statements, which migrationStatements passes one at a
 * time through the dialect's schema translation. After those come the SQLite-only and
 * PostgreSQL-only statements, which are used as written. Steps must run in list order, because the
 * second step's triggers and indexes name tables and columns that the first step creates.
 */
#include "schema.h"

namespace vlm::server {

// Each entry moves the database one version up. Never edit a released
// entry; append a new one.
const QList<Migration>& migrations() {
  // Each brace group fills Migration's fields in declaration order: shared, SQLite, then
  // PostgreSQL. So the lone {} in step 1 is its empty SQLite list, and the leading {} in step 2 is
  // its empty shared list. Within step 1, each table comes after the tables its REFERENCES name:
  // sellers before accounts and users, pictures before products, collections before pos_payments.
  // PostgreSQL needs this order when it creates a foreign key. Accounts get a UNIQUE code, while
  // products only get a plain index on code, so two products may share a code.
  // pos_payments.collection_id is UNIQUE, which allows at most one POS payment per collection.
  static const QList<Migration> steps = {
      // 1: the first schema.
      {{
          R"(CREATE TABLE settings(key TEXT PRIMARY KEY, value TEXT NOT NULL))",
          R"(CREATE TABLE sellers(
               id INTEGER PRIMARY KEY, name TEXT NOT NULL,
               phone TEXT NOT NULL DEFAULT '', mail TEXT NOT NULL DEFAULT ''))",
          R"(CREATE TABLE accounts(
               id INTEGER PRIMARY KEY, code TEXT NOT NULL UNIQUE, name TEXT NOT NULL,
               name_key TEXT NOT NULL DEFAULT '',
               special_code TEXT NOT NULL DEFAULT '', main_group TEXT NOT NULL DEFAULT '',
               sub_group TEXT NOT NULL DEFAULT '', address1 TEXT NOT NULL DEFAULT '',
               address2 TEXT NOT NULL DEFAULT '', district TEXT NOT NULL DEFAULT '',
               city TEXT NOT NULL DEFAULT '', country TEXT NOT NULL DEFAULT '',
               phone1 TEXT NOT NULL DEFAULT '', phone2 TEXT NOT NULL DEFAULT '',
               fax1 TEXT NOT NULL DEFAULT '', fax2 TEXT NOT NULL DEFAULT '',
               gsm TEXT NOT NULL DEFAULT '', email TEXT NOT NULL DEFAULT '',
               contact TEXT NOT NULL DEFAULT '', tax_office TEXT NOT NULL DEFAULT '',
               tax_number TEXT NOT NULL DEFAULT '',
               kod1 TEXT NOT NULL DEFAULT '', kod2 TEXT NOT NULL DEFAULT '',
               kod3 TEXT NOT NULL DEFAULT '', kod4 TEXT NOT NULL DEFAULT '',
               kod5 TEXT NOT NULL DEFAULT '',
               seller_id INTEGER REFERENCES sellers(id),
               disc1 REAL NOT NULL DEFAULT 0, disc2 REAL NOT NULL DEFAULT 0,
               disc3 REAL NOT NULL DEFAULT 0, disc4 REAL NOT NULL DEFAULT 0,
               payment_days INTEGER NOT NULL DEFAULT 30,
               overdue_days INTEGER NOT NULL DEFAULT 0,
               overdue_months INTEGER NOT NULL DEFAULT 0))",
          R"(CREATE TABLE users(
               id INTEGER PRIMARY KEY, login TEXT NOT NULL, password TEXT NOT NULL,
               mail TEXT NOT NULL DEFAULT '', active INTEGER NOT NULL DEFAULT 1,
               customer_type INTEGER NOT NULL CHECK(customer_type BETWEEN 1 AND 4),
               account_id INTEGER REFERENCES accounts(id),
               seller_id INTEGER REFERENCES sellers(id)))",
          R"(CREATE TABLE workstations(
               identity TEXT PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users(id),
               computer_name TEXT NOT NULL DEFAULT '', os_user TEXT NOT NULL DEFAULT '',
               local_ip TEXT NOT NULL DEFAULT '', public_ip TEXT NOT NULL DEFAULT '',
               last_seen TEXT NOT NULL DEFAULT ''))",
          R"(CREATE TABLE pictures(id INTEGER PRIMARY KEY, mime TEXT NOT NULL, data BLOB NOT NULL))",
          R"(CREATE TABLE products(
               id INTEGER PRIMARY KEY, code TEXT NOT NULL, name TEXT NOT NULL,
               other_name TEXT NOT NULL DEFAULT '', barcode_no TEXT NOT NULL DEFAULT '',
               finish_code TEXT NOT NULL DEFAULT '', producer_code TEXT NOT NULL DEFAULT '',
               oem_no TEXT NOT NULL DEFAULT '', oem1 TEXT NOT NULL DEFAULT '',
               oem2 TEXT NOT NULL DEFAULT '', oem3 TEXT NOT NULL DEFAULT '',
               oem4 TEXT NOT NULL DEFAULT '', unit TEXT NOT NULL DEFAULT '',
               make TEXT NOT NULL DEFAULT '', model TEXT NOT NULL DEFAULT '',
               grp TEXT NOT NULL DEFAULT '', special_code TEXT NOT NULL DEFAULT '',
               dp_code TEXT NOT NULL DEFAULT '', p_code TEXT NOT NULL DEFAULT '',
               department TEXT NOT NULL DEFAULT '',
               vat REAL NOT NULL DEFAULT 20, list_price REAL NOT NULL DEFAULT 0,
               campaign_price REAL NOT NULL DEFAULT 0, is_new INTEGER NOT NULL DEFAULT 0,
               state INTEGER NOT NULL DEFAULT 1, stock REAL NOT NULL DEFAULT 0,
               on_order REAL NOT NULL DEFAULT 0,
               picture_id INTEGER REFERENCES pictures(id),
               search_key TEXT NOT NULL, compact_key TEXT NOT NULL))",
          R"(CREATE INDEX products_code ON products(code))",
          R"(CREATE TABLE cart_lines(
               id INTEGER PRIMARY KEY, account_id INTEGER NOT NULL REFERENCES accounts(id),
               product_id INTEGER NOT NULL REFERENCES products(id),
               quantity REAL NOT NULL, price REAL NOT NULL, vat REAL NOT NULL,
               disc1 REAL NOT NULL DEFAULT 0, disc2 REAL NOT NULL DEFAULT 0,
               disc3 REAL NOT NULL DEFAULT 0, disc4 REAL NOT NULL DEFAULT 0,
               gross REAL NOT NULL, discount REAL NOT NULL, net REAL NOT NULL,
               net_unit REAL NOT NULL, vat_amount REAL NOT NULL,
               campaign INTEGER NOT NULL DEFAULT 0, selected INTEGER NOT NULL DEFAULT 0,
               user_id INTEGER REFERENCES users(id), created TEXT NOT NULL,
               note TEXT NOT NULL DEFAULT ''))",
          R"(CREATE INDEX cart_lines_account ON cart_lines(account_id))",
          R"(CREATE TABLE delivery_modes(id INTEGER PRIMARY KEY, name TEXT NOT NULL))",
          R"(CREATE TABLE cargo_types(id INTEGER PRIMARY KEY, name TEXT NOT NULL))",
          R"(CREATE TABLE cargo_companies(
               id INTEGER PRIMARY KEY, cargo_type_id INTEGER NOT NULL REFERENCES cargo_types(id),
               name TEXT NOT NULL, warning TEXT NOT NULL DEFAULT ''))",
          R"(CREATE TABLE orders(
               id INTEGER PRIMARY KEY, account_id INTEGER NOT NULL REFERENCES accounts(id),
               user_id INTEGER REFERENCES users(id), created TEXT NOT NULL,
               status INTEGER NOT NULL DEFAULT 2,
               delivery_id INTEGER REFERENCES delivery_modes(id),
               cargo_type_id INTEGER REFERENCES cargo_types(id),
               cargo_company_id INTEGER REFERENCES cargo_companies(id),
               customer_note TEXT NOT NULL DEFAULT '', our_note TEXT NOT NULL DEFAULT '',
               seller_note TEXT NOT NULL DEFAULT ''))",
          R"(CREATE INDEX orders_account ON orders(account_id))",
          R"(CREATE INDEX orders_created ON orders(created))",
          R"(CREATE TABLE order_lines(
               id INTEGER PRIMARY KEY, order_id INTEGER NOT NULL REFERENCES orders(id),
               product_id INTEGER NOT NULL REFERENCES products(id),
               cart_line_id INTEGER NOT NULL DEFAULT 0,
               quantity REAL NOT NULL, delivered REAL NOT NULL DEFAULT 0,
               cancelled REAL NOT NULL DEFAULT 0,
               price REAL NOT NULL, first_price REAL NOT NULL, vat REAL NOT NULL,
               disc1 REAL NOT NULL DEFAULT 0, disc2 REAL NOT NULL DEFAULT 0,
               disc3 REAL NOT NULL DEFAULT 0, disc4 REAL NOT NULL DEFAULT 0,
               gross REAL NOT NULL, discount REAL NOT NULL, net REAL NOT NULL,
               net_unit REAL NOT NULL, vat_amount REAL NOT NULL,
               campaign INTEGER NOT NULL DEFAULT 0, note TEXT NOT NULL DEFAULT ''))",
          R"(CREATE INDEX order_lines_order ON order_lines(order_id))",
          R"(CREATE INDEX order_lines_product ON order_lines(product_id))",
          R"(CREATE TABLE invoices(
               id INTEGER PRIMARY KEY, account_id INTEGER NOT NULL REFERENCES accounts(id),
               date TEXT NOT NULL, kind TEXT NOT NULL, doc_no TEXT NOT NULL,
               seller_name TEXT NOT NULL DEFAULT '', payment_days INTEGER NOT NULL DEFAULT 0,
               waybill_no TEXT NOT NULL DEFAULT '', waybill_date TEXT NOT NULL DEFAULT '',
               order_doc_no TEXT NOT NULL DEFAULT '', order_date TEXT NOT NULL DEFAULT ''))",
          R"(CREATE INDEX invoices_account ON invoices(account_id))",
          R"(CREATE TABLE invoice_lines(
               id INTEGER PRIMARY KEY, invoice_id INTEGER NOT NULL REFERENCES invoices(id),
               product_id INTEGER NOT NULL REFERENCES products(id),
               quantity REAL NOT NULL, price REAL NOT NULL, vat REAL NOT NULL,
               disc1 REAL NOT NULL DEFAULT 0, disc2 REAL NOT NULL DEFAULT 0,
               disc3 REAL NOT NULL DEFAULT 0, disc4 REAL NOT NULL DEFAULT 0,
               expense REAL NOT NULL DEFAULT 0,
               gross REAL NOT NULL, discount REAL NOT NULL, net REAL NOT NULL,
               net_unit REAL NOT NULL, vat_amount REAL NOT NULL,
               note TEXT NOT NULL DEFAULT ''))",
          R"(CREATE INDEX invoice_lines_invoice ON invoice_lines(invoice_id))",
          R"(CREATE INDEX invoice_lines_product ON invoice_lines(product_id))",
          R"(CREATE TABLE collections(
               id INTEGER PRIMARY KEY, account_id INTEGER NOT NULL REFERENCES accounts(id),
               date TEXT NOT NULL, kind TEXT NOT NULL, type TEXT NOT NULL DEFAULT '',
               doc_no TEXT NOT NULL DEFAULT '', due TEXT NOT NULL DEFAULT '',
               amount REAL NOT NULL, description TEXT NOT NULL DEFAULT '',
               ref TEXT NOT NULL DEFAULT ''))",
          R"(CREATE TABLE pos_payments(
               id INTEGER PRIMARY KEY,
               collection_id INTEGER NOT NULL UNIQUE REFERENCES collections(id),
               date TEXT NOT NULL, card_masked TEXT NOT NULL DEFAULT '',
               auth_code TEXT NOT NULL DEFAULT '', amount REAL NOT NULL,
               installments INTEGER NOT NULL DEFAULT 1, receipt BLOB))",
          R"(CREATE TABLE movements(
               id INTEGER PRIMARY KEY, account_id INTEGER NOT NULL REFERENCES accounts(id),
               date TEXT NOT NULL, kind_name TEXT NOT NULL, doc_no TEXT NOT NULL DEFAULT '',
               debit REAL NOT NULL DEFAULT 0, credit REAL NOT NULL DEFAULT 0,
               description TEXT NOT NULL DEFAULT '', doc_id INTEGER NOT NULL DEFAULT 0))",
          R"(CREATE INDEX movements_account ON movements(account_id, date))",
          R"(CREATE TABLE banners(slot INTEGER PRIMARY KEY, mime TEXT NOT NULL, data BLOB NOT NULL))",
          R"(CREATE TABLE announcements(
               id INTEGER PRIMARY KEY, position INTEGER NOT NULL, title TEXT NOT NULL,
               action TEXT NOT NULL DEFAULT '', jpeg BLOB))",
          R"(CREATE TABLE outbox(
               id INTEGER PRIMARY KEY, created TEXT NOT NULL, kind TEXT NOT NULL,
               identity TEXT NOT NULL DEFAULT '', recipient TEXT NOT NULL DEFAULT '',
               subject TEXT NOT NULL DEFAULT '', body TEXT NOT NULL DEFAULT '',
               sent INTEGER NOT NULL DEFAULT 0))",
       },
       {},
       {
           // The lists round sums with round(x, 2), which PostgreSQL has
           // only for numeric: this one rounds the number's decimal form,
           // halves away from zero.
           R"(CREATE OR REPLACE FUNCTION round(double precision, integer)
                RETURNS double precision LANGUAGE sql IMMUTABLE STRICT
                AS 'SELECT round($1::numeric, $2)::double precision')",
       }},
      // 2: trigram indexes of the search keys, so that a substring search
      // reads the rows that hold the text instead of every row.
      // SQLite: FTS5 tables that hold the keys with ASCII letters upper-cased
      // (upper() touches nothing else) and compare case-sensitively: a
      // phrase of the text upper-cased the same way matches exactly the rows
      // LIKE '%text%' matches. Kept in step with their tables by triggers,
      // filled for the rows already there. The index of numbers with codes
      // gives the candidates' order without reading their rows.
      {{},
       {
           R"(CREATE VIRTUAL TABLE product_search USING fts5(
                search_key, compact_key, content='', tokenize='trigram case_sensitive 1'))",
           R"(CREATE TRIGGER product_search_insert AFTER INSERT ON products BEGIN
                INSERT INTO product_search(rowid, search_key, compact_key)
                  VALUES (new.id, upper(new.search_key), upper(new.compact_key));
              END)",
           R"(CREATE TRIGGER product_search_delete AFTER DELETE ON products BEGIN
                INSERT INTO product_search(product_search, rowid, search_key, compact_key)
                  VALUES ('delete', old.id, upper(old.search_key), upper(old.compact_key));
              END)",
           R"(CREATE TRIGGER product_search_update
              AFTER UPDATE OF id, search_key, compact_key ON products BEGIN
                INSERT INTO product_search(product_search, rowid, search_key, compact_key)
                  VALUES ('delete', old.id, upper(old.search_key), upper(old.compact_key));
                INSERT INTO product_search(rowid, search_key, compact_key)
                  VALUES (new.id, upper(new.search_key), upper(new.compact_key));
              END)",
           R"(INSERT INTO product_search(rowid, search_key, compact_key)
                SELECT id, upper(search_key), upper(compact_key) FROM products)",
           R"(CREATE INDEX products_id_code ON products(id, code))",
           R"(CREATE VIRTUAL TABLE account_search USING fts5(
                name_key, content='', tokenize='trigram case_sensitive 1'))",
           R"(CREATE TRIGGER account_search_insert AFTER INSERT ON accounts BEGIN
                INSERT INTO account_search(rowid, name_key) VALUES (new.id, upper(new.name_key));
              END)",
           R"(CREATE TRIGGER account_search_delete AFTER DELETE ON accounts BEGIN
                INSERT INTO account_search(account_search, rowid, name_key)
                  VALUES ('delete', old.id, upper(old.name_key));
              END)",
           R"(CREATE TRIGGER account_search_update AFTER UPDATE OF id, name_key ON accounts BEGIN
                INSERT INTO account_search(account_search, rowid, name_key)
                  VALUES ('delete', old.id, upper(old.name_key));
                INSERT INTO account_search(rowid, name_key) VALUES (new.id, upper(new.name_key));
              END)",
           R"(INSERT INTO account_search(rowid, name_key) SELECT id, upper(name_key) FROM accounts)",
       },
       {
           // PostgreSQL: GIN trigram indexes that the planner uses for the
           // searches' ILIKE.
           R"(CREATE EXTENSION IF NOT EXISTS pg_trgm)",
           R"(CREATE INDEX products_search_key_trgm ON products
                USING gin (search_key gin_trgm_ops))",
           R"(CREATE INDEX products_compact_key_trgm ON products
                USING gin (compact_key gin_trgm_ops))",
           R"(CREATE INDEX accounts_name_key_trgm ON accounts USING gin (name_key gin_trgm_ops))",
       }},
  };
  // The function-local static is built on the first call only, and C++ makes that initialisation
  // thread-safe; the returned reference stays valid for the rest of the program. In step 2 the
  // FTS5 tables are contentless (content=''), so they keep no copy of the text. A 'delete' must
  // therefore pass the very values that were indexed, which is why each delete and update trigger
  // applies upper() to the old keys exactly as the insert trigger does to the new ones. The update
  // triggers fire only when id or a key column changes, so edits to prices or stock leave the
  // search tables alone.
  return steps;
}

// Produces one step's statements for the engine the dialect stands for: the shared list first,
// then that engine's own list. Traced on the steps above, step 1 gives SQLite its 31 shared
// statements. It gives PostgreSQL the same 31 translated plus the round function, 32 in all. Step
// 2 has an empty shared list, so it gives SQLite only its 11 FTS5 statements and PostgreSQL only
// its 4 trigram statements.
QStringList migrationStatements(const Migration& step, const Dialect& dialect) {
  QStringList out;
  // Statements are translated and appended in list order, so the shared statements run in the
  // order written, which step 1's foreign keys rely on. Each must be a complete statement in
  // SQLite's syntax.
  for (const QString& s : step.both) out << dialect.schema(s);
  // Engine-only statements skip translation and come after every shared one. They must already be
  // in their engine's syntax, and they may rely on tables the shared list made, as step 2's
  // indexes on products do. Any dialect whose postgres() is false gets the SQLite list. The
  // PostgreSQL round is declared STRICT, so a NULL argument yields NULL without running its body,
  // and IMMUTABLE, so the planner may fold its calls.
  out += dialect.postgres() ? step.postgres : step.sqlite;
  // The caller gets its own list, so changing it leaves the static steps untouched.
  return out;
}

}  // namespace vlm::server
