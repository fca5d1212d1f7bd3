/*
 * Translates an xBase-style filter text into an SQL condition with `?` placeholders and the values
 * to bind to them. A Lexer first cuts the whole text into tokens. A recursive-descent Parser then
 * climbs from OR down to single operands and builds the SQL from the inside out, checking operand
 * kinds as it goes. Text from the rule does not enter the SQL itself: literals are bound and
 * column names come from the table schema. Each `?` must therefore keep the same place as its
 * value in the list, so a piece written twice also has its values added twice. Inside the parser
 * errors travel as std::invalid_argument, and they leave translateCondition as an empty result
 * plus a message.
 */
#include "marketing/xbase_condition.h"

#include <cctype>
#include <charconv>
#include <stdexcept>
#include <utility>

#include "platform/store/date.h"
#include "platform/store/decimal.h"

namespace quorvane::marketing {

using platform::Value;

namespace {

// The lexer ends each successful run with exactly one End token, and the parser relies on it as
// its stop mark.
enum class TokenKind {
    End,
    Word,     // a name or keyword, upper-cased
    Column,   // C.field / O.field: `text` the table letter, `field` the field name
    Text,     // a quoted literal
    Number,   // a numeric literal as written
    DateLit,  // the inside of {...}
    DotWord,  // .AND. .OR. .NOT. .T. .F.: the word between the dots, upper-cased
    Symbol,   // ( ) , = == != <> # < <= > >= $ ! + -
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;
    std::string field;
};

// The cast to unsigned char matters: std::isalpha and std::isalnum are undefined for negative
// values, which a plain char can hold for non-ASCII bytes.
bool isNameStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_';
}
bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Holds only a view of the rule, so the text must outlive the lexer. The tokens own copies of
// their parts and may live longer.
class Lexer {
public:
    explicit Lexer(std::string_view text) : m_text(text) {}

    // Returns false at the first unreadable piece, with `error` set and `tokens` holding what was
    // read so far. The loop ends because each successful next() consumes at least one character.
    bool run(std::vector<Token>& tokens, std::string& error) {
        while (true) {
            skipBlanks();
            if (m_pos >= m_text.size()) {
                tokens.push_back({TokenKind::End, {}, {}});
                return true;
            }
            Token token;
            if (!next(token, error)) {
                return false;
            }
            tokens.push_back(std::move(token));
        }
    }

private:
    void skipBlanks() {
        while (m_pos < m_text.size() &&
               std::isspace(static_cast<unsigned char>(m_text[m_pos])) != 0) {
            ++m_pos;
        }
    }

    std::string name() {
        const size_t start = m_pos;
        while (m_pos < m_text.size() && isNameChar(m_text[m_pos])) {
            ++m_pos;
        }
        return std::string(m_text.substr(start, m_pos - start));
    }

    // Reads one token at m_pos, which must be inside the text and not on a blank. The order of the
    // tests settles what a leading "." means: before a name it opens a dotted word, before a digit
    // it starts a number such as .5, and otherwise it is refused.
    bool next(Token& token, std::string& error) {
        const char c = m_text[m_pos];
        if (isNameStart(c)) {
            const std::string word = platform::upper(name());
            // A table letter directly followed by "." or "->" and a name is a column.
            if (word == "C" || word == "O") {
                size_t after = m_pos;
                if (after < m_text.size() && m_text[after] == '.') {
                    after += 1;
                } else if (m_text.substr(after, 2) == "->") {
                    after += 2;
                }
                // `after` moves past m_pos only when a separator was found. A lone C or O, or one
                // not followed by a name, stays an ordinary word.
                if (after > m_pos && after < m_text.size() && isNameStart(m_text[after])) {
                    m_pos = after;
                    // m_pos already stands on the field name here, so name() reads the field.
                    // `c->city` gives the table letter "C" and the field "city", which keeps the
                    // case it was written in.
                    token = {TokenKind::Column, word, name()};
                    // A column directly followed by "." and a letter is refused, so a dotted
                    // operator after a column needs a blank: `C.a .AND. C.b` is read, `C.a.AND.
                    // C.b` is an error.
                    if (m_pos < m_text.size() && m_text[m_pos] == '.' &&
                        m_pos + 1 < m_text.size() && isNameStart(m_text[m_pos + 1])) {
                        error = "a name may not hold a further \".\"";
                        return false;
                    }
                    return true;
                }
            }
            token = {TokenKind::Word, word, {}};
            return true;
        }
        if (c == '.' && m_pos + 1 < m_text.size() && isNameStart(m_text[m_pos + 1])) {
            ++m_pos;
            const std::string word = platform::upper(name());
            if (m_pos >= m_text.size() || m_text[m_pos] != '.') {
                error = "\".\" + \"" + word + "\" is not closed by \".\"";
                return false;
            }
            ++m_pos;
            token = {TokenKind::DotWord, word, {}};
            return true;
        }
        // Digits and dots are gathered without checking their shape. A run such as 1.2.3 becomes
        // one token, and Parser::number() decides later whether it is a number.
        if (std::isdigit(static_cast<unsigned char>(c)) != 0 ||
            (c == '.' && m_pos + 1 < m_text.size() &&
             std::isdigit(static_cast<unsigned char>(m_text[m_pos + 1])) != 0)) {
            const size_t start = m_pos;
            while (m_pos < m_text.size() &&
                   (std::isdigit(static_cast<unsigned char>(m_text[m_pos])) != 0 ||
                    m_text[m_pos] == '.')) {
                ++m_pos;
            }
            token = {TokenKind::Number, std::string(m_text.substr(start, m_pos - start)), {}};
            return true;
        }
        // There is no escape character: the first matching closer ends the text. A text that holds
        // one kind of quote has to be written with another, as in "it's" or [it's].
        if (c == '\'' || c == '"' || c == '[') {
            const char close = c == '[' ? ']' : c;
            const size_t end = m_text.find(close, m_pos + 1);
            if (end == std::string_view::npos) {
                error = "a quoted text is not closed";
                return false;
            }
            token = {TokenKind::Text, std::string(m_text.substr(m_pos + 1, end - m_pos - 1)), {}};
            m_pos = end + 1;
            return true;
        }
        if (c == '{') {
            const size_t end = m_text.find('}', m_pos + 1);
            if (end == std::string_view::npos) {
                error = "a date literal is not closed";
                return false;
            }
            token = {
                TokenKind::DateLit, std::string(m_text.substr(m_pos + 1, end - m_pos - 1)), {}};
            m_pos = end + 1;
            return true;
        }
        // Two-character symbols must stand before their one-character beginnings. With "<" first,
        // `<=` would be split into "<" and "=".
        for (std::string_view symbol : {"==", "!=", "<>", "<=", ">=", "(", ")", ",", "=", "#", "<",
                                        ">", "$", "!", "+", "-"}) {
            if (m_text.substr(m_pos, symbol.size()) == symbol) {
                m_pos += symbol.size();
                token = {TokenKind::Symbol, std::string(symbol), {}};
                return true;
            }
        }
        error = std::string("the character \"") + c + "\" is not part of a condition";
        return false;
    }

    std::string_view m_text;
    size_t m_pos = 0;
};

// Logical is a stored or literal true/false value, while Condition is SQL that is already a test.
// They are kept apart because a Logical must be compared with a bound true before it can stand in
// AND, OR or NOT.
enum class Kind { Text, Number, Date, Logical, Condition };

/// A translated piece: its SQL, its bound values in the order of their `?`, its kind, and
/// the literal it is when it is one (so comparisons can bind a prepared pattern instead).
struct Expr {
    Kind kind = Kind::Condition;
    std::string sql;
    std::vector<Value> params;
    // Set only for a plain literal. Anything that goes through Builder::done() loses it, so `'A' +
    // 'B'` is no longer treated as a literal by the comparisons.
    std::optional<Value> literal;
};

const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Text:
            return "text";
        case Kind::Number:
            return "number";
        case Kind::Date:
            return "date";
        case Kind::Logical:
            return "logical";
        case Kind::Condition:
            return "condition";
    }
    return "?";
}

/// Joins pieces of SQL and the pieces' values in the order written.
class Builder {
public:
    Builder& text(std::string_view sql) {
        m_sql += sql;
        return *this;
    }
    // Appends SQL and values together, which keeps placeholders and values in step. Adding the
    // same Expr twice is allowed and repeats its values as well.
    Builder& add(const Expr& expr) {
        m_sql += expr.sql;
        m_params.insert(m_params.end(), expr.params.begin(), expr.params.end());
        return *this;
    }
    Builder& bind(Value value) {
        m_sql += "?";
        m_params.push_back(std::move(value));
        return *this;
    }
    // Moves the collected SQL and values out, so a builder is finished after one call.
    Expr done(Kind kind) { return Expr{kind, std::move(m_sql), std::move(m_params), std::nullopt}; }

private:
    std::string m_sql;
    std::vector<Value> m_params;
};

// Each level of the grammar has its own method, from loosest to tightest binding: orExpr, andExpr,
// notExpr, comparison, sum, primary. A level returns its single operand unchanged when its
// operator is absent, so the kind and the literal survive the way up. The tables are held by
// reference and must outlive the parser.
class Parser {
public:
    Parser(std::vector<Token> tokens, const ConditionTables& tables)
        : m_tokens(std::move(tokens)), m_tables(tables) {}

    std::optional<Expr> condition(std::string& error) {
        try {
            Expr expr = asCondition(orExpr());
            // The grammar stops at the first token it cannot use. Without this test, leftovers
            // such as the second "<" in `1 < C.a < 5` would be silently dropped, since a
            // comparison takes one operator only.
            if (peek().kind != TokenKind::End) {
                fail("unexpected \"" + describe(peek()) + "\"");
            }
            return expr;
        } catch (const std::invalid_argument& e) {
            error = e.what();
            return std::nullopt;
        }
    }

private:
    [[noreturn]] static void fail(const std::string& text) { throw std::invalid_argument(text); }

    static std::string describe(const Token& token) {
        switch (token.kind) {
            case TokenKind::End:
                return "end of text";
            case TokenKind::Column:
                return token.text + "." + token.field;
            case TokenKind::DotWord:
                return "." + token.text + ".";
            default:
                return token.text;
        }
    }

    const Token& peek() const { return m_tokens[m_at]; }
    // Does not step past the last token, so peek() stays valid however often End is taken. This
    // needs a token list that is not empty. The token is returned by value, so callers can keep it
    // while the position moves on.
    Token take() { return m_tokens[m_at < m_tokens.size() - 1 ? m_at++ : m_at]; }
    bool isSymbol(std::string_view symbol) const {
        return peek().kind == TokenKind::Symbol && peek().text == symbol;
    }
    // Accepts both spellings, so AND and .AND. mean the same. A column whose field is called "or"
    // is a different token kind and cannot be mistaken for the operator.
    bool isWord(std::string_view word) const {
        return (peek().kind == TokenKind::Word || peek().kind == TokenKind::DotWord) &&
               peek().text == word;
    }
    void expect(std::string_view symbol) {
        if (!isSymbol(symbol)) {
            fail("\"" + std::string(symbol) + "\" expected before \"" + describe(peek()) + "\"");
        }
        (void)take();
    }

    // Makes an operand usable as a test. A bare logical column c.x becomes `(c.x = ?)` bound to
    // true, a condition passes unchanged, and a text, number or date is refused.
    static Expr asCondition(Expr expr) {
        if (expr.kind == Kind::Condition) {
            return expr;
        }
        if (expr.kind == Kind::Logical) {
            return Builder()
                .text("(")
                .add(expr)
                .text(" = ")
                .bind(Value(true))
                .text(")")
                .done(Kind::Condition);
        }
        fail(std::string("a ") + kindName(expr.kind) + " is not a condition");
    }

    // Operands are turned into conditions only when an OR is really present. A lone logical
    // operand thus stays Logical, which lets `(C.x) = .T.` or EMPTY(C.x) still see its kind.
    // Repeated ORs group from the left: a OR b OR c gives ((a OR b) OR c).
    Expr orExpr() {
        Expr left = andExpr();
        while (isWord("OR")) {
            (void)take();
            Expr right = asCondition(andExpr());
            left = Builder()
                       .text("(")
                       .add(asCondition(std::move(left)))
                       .text(" OR ")
                       .add(right)
                       .text(")")
                       .done(Kind::Condition);
        }
        return left;
    }

    Expr andExpr() {
        Expr left = notExpr();
        while (isWord("AND")) {
            (void)take();
            Expr right = asCondition(notExpr());
            left = Builder()
                       .text("(")
                       .add(asCondition(std::move(left)))
                       .text(" AND ")
                       .add(right)
                       .text(")")
                       .done(Kind::Condition);
        }
        return left;
    }

    // NOT binds more loosely than a comparison, so `!C.a = 1` negates the whole test `C.a = 1`.
    // The call to itself allows repeated negation.
    Expr notExpr() {
        if (isWord("NOT") || isSymbol("!")) {
            (void)take();
            Expr operand = asCondition(notExpr());
            return Builder().text("(NOT ").add(operand).text(")").done(Kind::Condition);
        }
        return comparison();
    }

    Expr comparison() {
        Expr left = sum();
        for (std::string_view op : {"==", "!=", "<>", "<=", ">=", "=", "#", "<", ">", "$"}) {
            if (isSymbol(op)) {
                (void)take();
                Expr right = sum();
                return compare(std::string(op), left, right);
            }
        }
        return left;
    }

    // Joins from the left, so 9 - 3 - 2 is ((9 - 3) - 2). Both sides must be numbers, or both
    // texts with "+", which becomes the SQL "||". Dates take no part, so adding days to a date is
    // refused.
    Expr sum() {
        Expr left = primary();
        while (isSymbol("+") || isSymbol("-")) {
            const std::string op = take().text;
            Expr right = primary();
            if (left.kind != right.kind || (left.kind != Kind::Text && left.kind != Kind::Number) ||
                (left.kind == Kind::Text && op == "-")) {
                fail("\"" + op + "\" between a " + kindName(left.kind) + " and a " +
                     kindName(right.kind));
            }
            left = Builder()
                       .text("(")
                       .add(left)
                       .text(left.kind == Kind::Text ? " || " : " " + op + " ")
                       .add(right)
                       .text(")")
                       .done(left.kind);
        }
        return left;
    }

    // Two conditions are refused even though their kinds match: `(C.a = 1) = (C.b = 2)` is an
    // error, because a condition is a test here and not a value to compare.
    static void sameKind(const Expr& left, const Expr& right, std::string_view what) {
        if (left.kind != right.kind || left.kind == Kind::Condition) {
            fail(std::string(what) + " of a " + kindName(left.kind) + " and a " +
                 kindName(right.kind));
        }
    }

    // xBase "=" between texts (SET EXACT OFF): the left text begins with the right one.
    Expr textEquals(const Expr& left, const Expr& right) const {
        if (right.literal) {
            const std::string prefix = platform::rtrim(right.literal->text());
            // Every text begins with the empty text, so `=` against '' or blanks holds for all
            // rows, and the negated form in compare() holds for none. EMPTY() is the way to test
            // for a blank field.
            if (prefix.empty()) {
                return Builder().text("(1 = 1)").done(Kind::Condition);
            }
            return likeExpr(left, prefix);
        }
        // The length is known only per row here, so the left side is cut to the length of the
        // right. The right side appears twice in the SQL and is added twice, giving its values in
        // the order left, right, right.
        return Builder()
            .text("(substr(")
            .add(left)
            .text(", 1, length(")
            .add(right)
            .text(")) = ")
            .add(right)
            .text(")")
            .done(Kind::Condition);
    }

    Expr likeExpr(const Expr& left, const std::string& prefix) const {
        // The left side's values come first: likeCondition writes the column before the `?`.
        Expr out;
        out.kind = Kind::Condition;
        out.sql = "(" + m_tables.dialect->likeCondition(left.sql) + ")";
        out.params = left.params;
        out.params.emplace_back(platform::likePattern(prefix, platform::LikeMatch::Prefix));
        return out;
    }

    // The bound value and the literal are replaced together. Changing only one would let the
    // prefix pattern and the `?` disagree. Pieces that are not literals stay as they are.
    static Expr withoutTrailingBlanks(const Expr& expr) {
        if (!expr.literal) {
            return expr;
        }
        Value trimmed(platform::rtrim(expr.literal->text()));
        return Expr{Kind::Text, "?", {trimmed}, trimmed};
    }

    static bool endsInBlank(const Expr& expr) {
        return expr.literal && expr.literal->isText() && !expr.literal->text().empty() &&
               expr.literal->text().back() == ' ';
    }

    // Builds the SQL test for one operator and also serves INLIST(). "$" is handled first, because
    // it has its own kind rule and reads its sides in reverse: the left text is searched for
    // inside the right one.
    Expr compare(const std::string& op, const Expr& left, const Expr& right) const {
        if (op == "$") {
            if (left.kind != Kind::Text || right.kind != Kind::Text) {
                fail("\"$\" needs two texts");
            }
            // An empty text is contained in nothing under this translation. A literal is settled
            // here at once, while for other left sides the same rule becomes the `length(...) > 0`
            // test below.
            if (left.literal && left.literal->text().empty()) {
                return Builder().text("(1 = 0)").done(Kind::Condition);
            }
            Builder found;
            found.text("(");
            if (!left.literal) {
                found.text("length(").add(left).text(") > 0 AND ");
            }
            // positionOf() is given the right side first, so the right side's values go before the
            // left's. With the length test in front, the full order is left, right, left.
            std::vector<Value> params = right.params;
            params.insert(params.end(), left.params.begin(), left.params.end());
            Expr inside{Kind::Number, m_tables.dialect->positionOf(right.sql, left.sql),
                        std::move(params), std::nullopt};
            return found.add(inside).text(" > 0)").done(Kind::Condition);
        }
        sameKind(left, right, "\"" + op + "\" compares");
        // Trimming removes the blanks that led here, so the nested call does not come back to this
        // branch. `C.a == 'AB  '` ends up comparing with 'AB'.
        if (left.kind == Kind::Text && (endsInBlank(left) || endsInBlank(right))) {
            // Stored texts carry no trailing blanks, so a literal's own do not count either.
            return compare(op, withoutTrailingBlanks(left), withoutTrailingBlanks(right));
        }
        const bool equality = op == "=" || op == "==";
        const bool inequality = op == "!=" || op == "<>" || op == "#";
        if (left.kind == Kind::Logical && !equality && !inequality) {
            fail("\"" + op + "\" does not order logical values");
        }
        // For texts, `=` and the three "not equal" signs work on beginnings: a field holding ABC
        // satisfies `= 'AB'` and fails `<> 'AB'`. Only `==` goes on to the plain comparison of
        // whole texts below.
        if (left.kind == Kind::Text && (op == "=" || inequality)) {
            Expr equals = textEquals(left, right);
            if (op == "=") {
                return equals;
            }
            return Builder().text("(NOT ").add(equals).text(")").done(Kind::Condition);
        }
        std::string sqlOp = op;
        if (op == "==") {
            sqlOp = "=";
        } else if (inequality) {
            sqlOp = "<>";
        }
        return Builder()
            .text("(")
            .add(left)
            .text(" " + sqlOp + " ")
            .add(right)
            .text(")")
            .done(Kind::Condition);
    }

    // Reads the bracketed list after a function name. Each argument is a full expression, so calls
    // and conditions can be nested, and the function then checks the kinds. An empty list is read
    // here and left to argumentCount().
    std::vector<Expr> arguments(const std::string& function) {
        expect("(");
        std::vector<Expr> args;
        if (!isSymbol(")")) {
            args.push_back(orExpr());
            while (isSymbol(",")) {
                (void)take();
                args.push_back(orExpr());
            }
        }
        if (!isSymbol(")")) {
            fail(function + "( is not closed before \"" + describe(peek()) + "\"");
        }
        (void)take();
        return args;
    }

    static void argumentCount(const std::string& function, const std::vector<Expr>& args,
                              size_t least, size_t most) {
        if (args.size() < least || args.size() > most) {
            fail(function + "() with " + std::to_string(args.size()) + " arguments");
        }
    }

    static void argumentKind(const std::string& function, const Expr& arg, Kind kind) {
        if (arg.kind != kind) {
            fail(function + "() of a " + std::string(kindName(arg.kind)));
        }
    }

    // The arguments are parsed before the name is looked at, so a mistake inside the brackets is
    // reported ahead of an unknown function name.
    Expr function(const std::string& name) {
        std::vector<Expr> args = arguments(name);
        if (name == "UPPER" || name == "ALLTRIM" || name == "TRIM" || name == "RTRIM" ||
            name == "LTRIM") {
            argumentCount(name, args, 1, 1);
            argumentKind(name, args[0], Kind::Text);
            const char* sql = name == "UPPER"     ? "UPPER("
                              : name == "ALLTRIM" ? "TRIM("
                              : name == "LTRIM"   ? "LTRIM("
                                                  : "RTRIM(";
            return Builder().text(sql).add(args[0]).text(")").done(Kind::Text);
        }
        if (name == "DTOS") {
            argumentCount(name, args, 1, 1);
            argumentKind(name, args[0], Kind::Date);
            const std::string iso = m_tables.dialect->isoDateText(args[0].sql);
            std::vector<Value> params = args[0].params;
            // The date's SQL is used twice in the CASE below, so its values are needed twice. A
            // column brings none, a date literal brings one for each use.
            params.insert(params.end(), args[0].params.begin(), args[0].params.end());
            // The empty date gives an empty text instead of digits, and other dates lose their
            // dashes: 2024-03-05 becomes 20240305.
            return Expr{Kind::Text,
                        "(CASE WHEN " + iso + " = '0001-01-01' THEN '' ELSE replace(" + iso +
                            ", '-', '') END)",
                        std::move(params), std::nullopt};
        }
        if (name == "EMPTY") {
            argumentCount(name, args, 1, 1);
            switch (args[0].kind) {
                case Kind::Text:
                    return Builder().text("(TRIM(").add(args[0]).text(") = '')").done(
                        Kind::Condition);
                case Kind::Number:
                    return Builder().text("(").add(args[0]).text(" = 0)").done(Kind::Condition);
                // The empty date is stored as a real value, a default platform::Date, so the test
                // is an equality with that value.
                case Kind::Date:
                    return Builder()
                        .text("(")
                        .add(args[0])
                        .text(" = ")
                        .bind(Value(platform::Date()))
                        .text(")")
                        .done(Kind::Condition);
                case Kind::Logical:
                    return Builder()
                        .text("(")
                        .add(args[0])
                        .text(" = ")
                        .bind(Value(false))
                        .text(")")
                        .done(Kind::Condition);
                case Kind::Condition:
                    break;
            }
            fail("EMPTY() of a condition");
        }
        // Both ends are included. The tested value is written twice, so its values are added
        // twice, around those of the lower bound.
        if (name == "BETWEEN") {
            argumentCount(name, args, 3, 3);
            sameKind(args[0], args[1], "BETWEEN()");
            sameKind(args[0], args[2], "BETWEEN()");
            if (args[0].kind == Kind::Logical) {
                fail("BETWEEN() of logical values");
            }
            return Builder()
                .text("(")
                .add(args[0])
                .text(" >= ")
                .add(args[1])
                .text(" AND ")
                .add(args[0])
                .text(" <= ")
                .add(args[2])
                .text(")")
                .done(Kind::Condition);
        }
        if (name == "INLIST") {
            // One tested value plus 1 to 255 choices. Each choice goes through compare() with "=",
            // so texts match by their beginning: INLIST(C.a, 'N', 'T') also accepts a field
            // holding NY.
            argumentCount(name, args, 2, 256);
            Builder any;
            any.text("(");
            for (size_t i = 1; i < args.size(); ++i) {
                any.text(i == 1 ? "" : " OR ").add(compare("=", args[0], args[i]));
            }
            return any.text(")").done(Kind::Condition);
        }
        fail("the function " + name + "() is not known");
    }

    // Looks the field up in the schema, so a misspelt name fails here and not when the query runs.
    // The orders table is optional and O. columns are refused without it.
    Expr column(const Token& token) const {
        const platform::TableSchema* schema = token.text == "C" ? m_tables.cust : m_tables.orders;
        if (schema == nullptr) {
            fail("the orders (O.) are not part of this rule");
        }
        const platform::FieldDef* field = schema->field(token.field);
        if (field == nullptr) {
            fail(token.text + "." + token.field + " is not a field of " + schema->name());
        }
        Kind kind = Kind::Text;
        switch (field->type) {
            case 'C':
            case 'M':
            case 'V':
                kind = Kind::Text;
                break;
            case 'N':
            case 'F':
            case 'I':
            case 'Y':
            case 'B':
                kind = Kind::Number;
                break;
            case 'D':
                kind = Kind::Date;
                break;
            case 'L':
                kind = Kind::Logical;
                break;
            default:
                fail(token.text + "." + token.field + " is of a kind conditions do not compare");
        }
        // The prefixes are fixed, so the query that uses the condition must name the customer
        // table `c` and the orders table `o`.
        return Expr{kind, (token.text == "C" ? "c." : "o.") + field->column(), {}, std::nullopt};
    }

    static Expr literal(Kind kind, Value value) {
        Expr expr{kind, "?", {value}, value};
        return expr;
    }

    static Value number(const std::string& text, bool negative) {
        // The sign is joined to the digits before parsing, so the smallest 64-bit value,
        // -9223372036854775808, still fits although its digits alone would overflow.
        const std::string signedText = (negative ? "-" : "") + text;
        if (text.find('.') != std::string::npos) {
            std::optional<platform::Decimal> decimal = platform::Decimal::parse(signedText);
            if (!decimal) {
                fail("\"" + text + "\" is not a number");
            }
            return Value(*decimal);
        }
        int64_t n = 0;
        const auto [end, ec] =
            std::from_chars(signedText.data(), signedText.data() + signedText.size(), n);
        // Both tests are needed: `ec` reports overflow or no digits at all, and the end pointer
        // shows whether the whole text was used.
        if (ec != std::errc() || end != signedText.data() + signedText.size()) {
            fail("\"" + text + "\" is not a number");
        }
        return Value(n);
    }

    static Value date(const std::string& inside) {
        const std::string text = platform::alltrim(inside);
        std::optional<platform::Date> date;
        // The outer blanks are already gone, so an unfilled mask like {  /  /    } arrives as "/
        // /". These forms all mean the empty date.
        if (text.empty() || text == "/  /" || text == "/ /" || text == "^") {
            date = platform::Date();
        } else if (text.front() == '^') {
            std::string iso = platform::alltrim(text.substr(1));
            for (char& c : iso) {
                if (c == '/' || c == '.') {
                    c = '-';
                }
            }
            date = platform::Date::parseIso(iso);
        } else {
            date = platform::Date::parseMdy(text);
        }
        if (!date) {
            fail("{" + inside + "} is not a date");
        }
        return Value(*date);
    }

    Expr primary() {
        const Token token = take();
        switch (token.kind) {
            case TokenKind::Text:
                return literal(Kind::Text, Value(token.text));
            case TokenKind::Number:
                return literal(Kind::Number, number(token.text, false));
            case TokenKind::DateLit:
                return literal(Kind::Date, date(token.text));
            case TokenKind::Column:
                return column(token);
            case TokenKind::DotWord:
                if (token.text == "T" || token.text == "F") {
                    return literal(Kind::Logical, Value(token.text == "T"));
                }
                break;
            case TokenKind::Word:
                if (isSymbol("(")) {
                    return function(token.text);
                }
                fail("the name \"" + token.text +
                     "\" is not a field of C. or O. (names are written C.field or O.field)");
            case TokenKind::Symbol:
                if (token.text == "(") {
                    // The inner expression is returned without change. A bracketed literal such as
                    // ('AB') therefore remains a literal and can still be bound as a prefix
                    // pattern.
                    Expr inner = orExpr();
                    expect(")");
                    return inner;
                }
                // A leading minus is accepted only directly before a number, so `5 - -3` works
                // while `-C.a` is refused. In `5 - 3` the minus was already taken by sum().
                if (token.text == "-" && peek().kind == TokenKind::Number) {
                    return literal(Kind::Number, number(take().text, true));
                }
                break;
            case TokenKind::End:
                fail("the condition ends too early");
        }
        fail("unexpected \"" + describe(token) + "\"");
    }

    std::vector<Token> m_tokens;
    size_t m_at = 0;
    const ConditionTables& m_tables;
};

}  // namespace

// Missing customer table or dialect is a programming error and throws std::logic_error, while a
// mistake in the rule's text returns nothing and fills `error`. On success `error` is left
// untouched.
std::optional<SqlCondition> translateCondition(std::string_view text, const ConditionTables& tables,
                                               std::string& error) {
    if (tables.cust == nullptr || tables.dialect == nullptr) {
        throw std::logic_error("a condition is translated over the customer table");
    }
    std::vector<Token> tokens;
    if (!Lexer(text).run(tokens, error)) {
        return std::nullopt;
    }
    // A single token can only be End, so the text was empty or blank. It gets its own message here
    // in place of the parser's "ends too early".
    if (tokens.size() == 1) {
        error = "the condition is empty";
        return std::nullopt;
    }
    std::optional<Expr> expr = Parser(std::move(tokens), tables).condition(error);
    if (!expr) {
        return std::nullopt;
    }
    return SqlCondition{std::move(expr->sql), std::move(expr->params)};
}

// Mistakes in the rule arrive as std::invalid_argument, which derives from std::logic_error. A
// caller that must tell them from missing tables has to catch std::invalid_argument first.
SqlCondition translateConditionOrThrow(std::string_view text, const ConditionTables& tables) {
    std::string error;
    std::optional<SqlCondition> condition = translateCondition(text, tables, error);
    if (!condition) {
        throw std::invalid_argument(error);
    }
    return std::move(*condition);
}

}  // namespace quorvane::marketing
