/*
 * Compiles the text of an xBase-style index key into a function that computes the key from a
 * record. compile() builds a Parser, which splits the text into tokens at once and then descends
 * from .or. through comparisons and sums to single fields and calls. Each step returns a Node with
 * the result kind, the text width and a closure over the closures of its operands, so kinds and
 * widths are settled before a record is seen. CompiledKey keeps the root Node and evaluates it per
 * record. Bad expressions throw std::invalid_argument at compile time; integer overflow in a sum
 * throws during evaluation.
 */
#include "platform/store/key_expression.h"

#include "platform/store/soundex.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

#include "platform/store/record.h"
#include "platform/store/schema.h"

namespace quorvane::platform {
namespace {

/// One compiled part of an expression: its result kind, for text its width, and how to
/// compute it from a record.
struct Node {
    // Settled at compile time. The closure must return a Value of this kind, since operators are
    // checked against it and not against the values of a row.
    ValueKind kind = ValueKind::Text;
    // Counted in characters, not bytes. When fixed is false it is the upper limit: alltrim() of a
    // 20-character field keeps 20 although a row may give 3.
    int width = 0;
    /// Text only: every result is exactly `width` characters. A trimming function makes its
    /// result variable-length until a padding function fixes the width again.
    bool fixed = true;
    // Survives parentheses and a leading plus, which return the operand's own Node; other
    // operators and functions build a new Node and so reset it to -1. compile() uses this to tell
    // a plain column from a computed key.
    int field = -1;                 // a bare field reference
    // Kept through parentheses and signs but not through sums: str(x, (8)) is accepted while
    // str(x, 4+4) is not.
    std::optional<Value> constant;  // a literal, for the width arguments of functions
    // Holds copies of the operands' closures and nothing that points into the Parser, which is
    // gone by the time records are evaluated.
    std::function<Value(const Record&)> eval;
};

// Different spellings can share a token: != and # both give Ne, ! and .not. give Not, .t. and .y.
// give True. Arrow and Dot both stand between an alias and a field name.
enum class Tok {
    End,
    Ident,
    Number,
    String,
    LParen,
    RParen,
    Comma,
    Plus,
    Minus,
    Arrow,
    Dot,
    Eq,
    EqEq,
    Ne,
    Lt,
    Gt,
    Le,
    Ge,
    And,
    Or,
    Not,
    True,
    False,
};

// The text is the source characters, except that a string loses its quotes and End carries a
// phrase for error messages. pos is a zero-based byte offset; failAt() adds one for the reader.
struct Token {
    Tok type = Tok::End;
    std::string text;
    size_t pos = 0;
};

enum class Compare { Eq, EqEq, Ne, Lt, Gt, Le, Ge };

const char* kindName(ValueKind kind) {
    switch (kind) {
        case ValueKind::Text:
            return "text";
        case ValueKind::Integer:
            return "integer";
        case ValueKind::Number:
            return "number";
        case ValueKind::Logical:
            return "logical";
        case ValueKind::Date:
            return "date";
        case ValueKind::DateTime:
            return "datetime";
        case ValueKind::Blob:
            return "binary";
    }
    return "unknown";
}

bool isNumericKind(ValueKind kind) {
    return kind == ValueKind::Integer || kind == ValueKind::Number;
}

// UTF-8 marks every byte after the first of a character with the top bits 10: e acute is C3 A9,
// and A9 & C0 gives 80.
bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// ASCII only and independent of the locale, so an accented letter in a bare name is refused by
// tokenize().
bool isIdentStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isIdentChar(char c) {
    return isIdentStart(c) || (c >= '0' && c <= '9');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Cuts first, so that the subtraction of unsigned counts cannot wrap below zero. Text that is too
// long loses its end whichever side is padded: "abcdef" at width 4 gives "abcd" even with left
// set.
std::string padWith(std::string_view s, size_t width, char fill, bool left) {
    std::string r = cutToWidth(s, width);
    std::string pad(width - charCount(r), fill);
    return left ? pad + r : r + pad;
}

// Positions and lengths count characters, as field widths do, so a key never holds a broken
// UTF-8 sequence (PostgreSQL refuses one in a UTF8 database).
std::string sliceChars(std::string_view s, size_t begin, size_t length) {
    // Each round steps over one lead byte and its continuation bytes, so in valid UTF-8 the offset
    // rests on the start of a character. A begin past the end leaves it at s.size() and the result
    // is empty.
    size_t from = 0;
    while (from < s.size() && begin > 0) {
        ++from;
        while (from < s.size() && isContinuation(s[from])) {
            ++from;
        }
        --begin;
    }
    return cutToWidth(s.substr(from), length);
}

// Writes the asked number of decimals in full. An integer gets a point and zeros, 7 with 2
// decimals being 7.00; a Decimal is asked for at most kPlaces places and zeros fill the rest.
std::string formatFixed(const Value& v, int decimals) {
    if (v.isInteger()) {
        std::string r = std::to_string(v.integer());
        if (decimals > 0) {
            r += '.';
            r.append(static_cast<size_t>(decimals), '0');
        }
        return r;
    }
    std::string r = v.decimal().toString(std::min(decimals, Decimal::kPlaces));
    if (decimals > Decimal::kPlaces) {
        r.append(static_cast<size_t>(decimals - Decimal::kPlaces), '0');
    }
    return r;
}

// xBase str(): right-aligned in `width`; when the decimals do not fit, fewer are shown
// (rounded again), and a whole part that does not fit gives asterisks.
std::string xbaseStr(const Value& v, int width, int decimals) {
    // str(123.456, 5, 2) first makes 123.46, six characters and too long, then 123.5, which fits.
    // With width 2 even 123 is too long, and the result is two asterisks.
    for (int d = decimals; d >= 0; --d) {
        std::string text = formatFixed(v, d);
        if (text.size() <= static_cast<size_t>(width)) {
            return padLeft(text, static_cast<size_t>(width));
        }
    }
    return std::string(static_cast<size_t>(width), '*');
}

// xBase val(): the leading number of the text; anything after it is ignored and text
// without a number gives 0. A number beyond Decimal's range also gives 0, which only
// affects where such a row sorts.
Value xbaseVal(const std::string& s) {
    // Scans an optional sign, digits, and an optional point with more digits: "  -12.5kg" yields
    // the slice -12.5. Only blanks are skipped in front, so a leading tab counts as text without a
    // number.
    size_t i = s.find_first_not_of(' ');
    if (i == std::string::npos) {
        return Value(Decimal());
    }
    size_t start = i;
    if (s[i] == '-' || s[i] == '+') {
        ++i;
    }
    while (i < s.size() && isDigit(s[i])) {
        ++i;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) {
            ++i;
        }
    }
    // A failed parse becomes zero, so odd text in a row yields a key and not an exception. The
    // result is a Decimal even for whole numbers, matching the Number kind that call() declares
    // for val().
    auto d = Decimal::parse(std::string_view(s).substr(start, i - start));
    return Value(d.value_or(Decimal()));
}

// Text comparison as xBase does it with SET EXACT OFF: `=` compares as far as the right
// side reaches (a shorter left side counts as blank-padded); `==` is exact.
bool xbaseTextEquals(const std::string& a, const std::string& b) {
    // The sides are not interchangeable: 'Smith' = 'Smi' holds, 'Smi' = 'Smith' does not. The
    // padding below also makes 'ab' = 'ab  ' hold.
    if (a.size() >= b.size()) {
        return a.compare(0, b.size(), b) == 0;
    }
    return a + std::string(b.size() - a.size(), ' ') == b;
}

// Blank-padded comparison of the bytes: UTF-8 keeps the order of the code points.
int xbaseTextOrder(const std::string& a, const std::string& b) {
    // Padding both to the longer length makes 'ab' and 'ab ' rank equal, where a plain compare
    // would put the shorter one first.
    size_t n = std::max(a.size(), b.size());
    return (a + std::string(n - a.size(), ' ')).compare(b + std::string(n - b.size(), ' '));
}

// Needs only operator< of the type, so it serves integers, Decimals and dates alike.
template <typename T>
int threeWay(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Chooses the accessor largely from the first operand. That works because parseComparison() has
// already refused operands of unlike kinds; a new caller has to make the same check.
bool compareValues(Compare op, const Value& a, const Value& b) {
    if (a.isText()) {
        const std::string& x = a.text();
        const std::string& y = b.text();
        switch (op) {
            case Compare::EqEq:
                return x == y;
            case Compare::Eq:
                return xbaseTextEquals(x, y);
            case Compare::Ne:
                return !xbaseTextEquals(x, y);
            default:
                break;
        }
        // The ordering operators use the blank-padded order and not the prefix rule of =, so
        // 'Smith' = 'Smi' and 'Smith' > 'Smi' both hold.
        int c = xbaseTextOrder(x, y);
        return op == Compare::Lt   ? c < 0
               : op == Compare::Gt ? c > 0
               : op == Compare::Le ? c <= 0
                                   : c >= 0;
    }
    int c = 0;
    if (a.isLogical()) {
        // A 1 here means only unequal; the ordering operators are refused for logical values at
        // compile time.
        c = a.logical() == b.logical() ? 0 : 1;
    } else if (a.isInteger() && b.isInteger()) {
        // Two integers are compared as int64_t without passing through Decimal; a Decimal on
        // either side makes both sides Decimals.
        c = threeWay(a.integer(), b.integer());
    } else if (a.isNumeric()) {
        c = threeWay(a.decimal(), b.decimal());
    } else if (a.isDateTime() || b.isDateTime()) {
        // One datetime is enough to compare both sides as datetimes, so the time of day still
        // counts against a plain date.
        c = threeWay(a.dateTime(), b.dateTime());
    } else {
        c = threeWay(a.date(), b.date());
    }
    switch (op) {
        case Compare::Eq:
        case Compare::EqEq:
            return c == 0;
        case Compare::Ne:
            return c != 0;
        case Compare::Lt:
            return c < 0;
        case Compare::Gt:
            return c > 0;
        case Compare::Le:
            return c <= 0;
        case Compare::Ge:
            return c >= 0;
    }
    return false;
}

// Two integers stay an integer, any other pair becomes a Decimal. parseAdditive() declares its
// result kind by the same rule, so the two have to change together.
Value addNumbers(const Value& a, const Value& b, bool subtract) {
    if (a.isInteger() && b.isInteger()) {
        int64_t r = 0;
        // Signed overflow is undefined in C++, so the builtins test for it. A wrapped sum would
        // also sort the row far from its neighbours, which is why it throws.
        bool overflow = subtract ? __builtin_sub_overflow(a.integer(), b.integer(), &r)
                                 : __builtin_add_overflow(a.integer(), b.integer(), &r);
        if (overflow) {
            throw std::overflow_error("integer overflow in a key expression");
        }
        return Value(r);
    }
    return Value(subtract ? a.decimal() - b.decimal() : a.decimal() + b.decimal());
}

// Lower-case names, as call() compares them. A name added here needs its own branch in call():
// whatever matches no branch there ends in the deleted() error at its bottom.
const std::vector<std::string>& functionNames() {
    static const std::vector<std::string> kNames = {
        "upper", "lower", "dtos",    "dtoc",   "ttod",    "str",  "padr",   "padl",
        "padc",  "left",  "right",   "substr", "alltrim", "trim", "rtrim",  "ltrim",
        "val",   "iif",   "deleted", "month",  "year",    "day",  "soundex"};
    return kNames;
}

// Recursive descent, loosest binding first: .or., .and., .not., one comparison, + and -, sign,
// primary. So a = 1 .or. b = 2 .and. !c = 3 groups as a = 1 .or. (b = 2 .and. !(c = 3)). One
// object serves one expression, as the token position and the set of used fields are not reset.
class Parser {
public:
    // Copies the text but keeps only a reference to the schema, which must outlive the parser.
    // Tokenizing here means that unclosed quotes and stray characters are reported before grammar
    // errors.
    Parser(std::string_view text, const TableSchema& schema) : m_text(text), m_schema(schema) {
        tokenize();
    }

    Node parseAll() {
        Node n = parseOr();
        // parseOr() stops at the first token it cannot use, as at the second word of name city.
        // Without this check the rest would be ignored silently.
        if (peek().type != Tok::End) {
            failAt(peek(), "unexpected '" + peek().text + "'");
        }
        return n;
    }

    // Public because compile() reports its own findings through it. Being [[noreturn]], it lets
    // parsePrimary() and call() end without a return statement.
    [[noreturn]] void fail(const std::string& why) const {
        throw std::invalid_argument("key expression '" + m_text + "': " + why);
    }

private:
    [[noreturn]] void failAt(const Token& t, const std::string& why) const {
        fail(why + " at position " + std::to_string(t.pos + 1));
    }

    void add(Tok type, size_t pos, size_t length) {
        m_tokens.push_back(Token{type, m_text.substr(pos, length), pos});
    }

    // The order of the tests matters: a number is tried before the point, so that .5 is a number,
    // and a dotted word before a plain Dot, so that .and. is an operator.
    void tokenize() {
        const std::string& s = m_text;
        size_t i = 0;
        while (i < s.size()) {
            char c = s[i];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                ++i;
                continue;
            }
            if (isIdentStart(c)) {
                size_t j = i;
                while (j < s.size() && isIdentChar(s[j])) {
                    ++j;
                }
                add(Tok::Ident, i, j - i);
                i = j;
                continue;
            }
            // A point starts a number only when a digit follows. In 12. the trailing point belongs
            // to the number, which number() then reads as a Decimal.
            if (isDigit(c) || (c == '.' && i + 1 < s.size() && isDigit(s[i + 1]))) {
                size_t j = i;
                while (j < s.size() && isDigit(s[j])) {
                    ++j;
                }
                if (j < s.size() && s[j] == '.') {
                    ++j;
                    while (j < s.size() && isDigit(s[j])) {
                        ++j;
                    }
                }
                add(Tok::Number, i, j - i);
                i = j;
                continue;
            }
            // There is no escape character: text runs to the first matching closer. Text that
            // contains one kind of quote is written with another, as in [it's].
            if (c == '\'' || c == '"' || c == '[') {
                char close = c == '[' ? ']' : c;
                size_t end = s.find(close, i + 1);
                if (end == std::string::npos) {
                    fail("text begun at position " + std::to_string(i + 1) + " is not closed");
                }
                m_tokens.push_back(Token{Tok::String, s.substr(i + 1, end - i - 1), i});
                i = end + 1;
                continue;
            }
            if (c == '.') {
                // Takes the word up to the next point, wherever that is. In cust.name = 'A' .and.
                // paid the first such word is NAME = 'A' with a blank, which is no operator, so
                // that point becomes a Dot and scanning goes on right after it.
                size_t close = s.find('.', i + 1);
                if (close != std::string::npos) {
                    std::string word = upper(s.substr(i + 1, close - i - 1));
                    Tok type = Tok::End;
                    if (word == "AND") {
                        type = Tok::And;
                    } else if (word == "OR") {
                        type = Tok::Or;
                    } else if (word == "NOT") {
                        type = Tok::Not;
                    } else if (word == "T" || word == "Y") {
                        type = Tok::True;
                    } else if (word == "F" || word == "N") {
                        type = Tok::False;
                    }
                    if (type != Tok::End) {
                        add(type, i, close - i + 1);
                        i = close + 1;
                        continue;
                    }
                }
                add(Tok::Dot, i, 1);
                ++i;
                continue;
            }
            auto next = [&](char n) { return i + 1 < s.size() && s[i + 1] == n; };
            switch (c) {
                case '(':
                    add(Tok::LParen, i, 1);
                    break;
                case ')':
                    add(Tok::RParen, i, 1);
                    break;
                case ',':
                    add(Tok::Comma, i, 1);
                    break;
                case '+':
                    add(Tok::Plus, i, 1);
                    break;
                case '-':
                    if (next('>')) {
                        // The i++ hands the position of the first character to add() and steps
                        // over it; the ++i below the switch steps over the second. The other
                        // two-character operators work the same way.
                        add(Tok::Arrow, i++, 2);
                    } else {
                        add(Tok::Minus, i, 1);
                    }
                    break;
                case '=':
                    if (next('=')) {
                        add(Tok::EqEq, i++, 2);
                    } else {
                        add(Tok::Eq, i, 1);
                    }
                    break;
                case '!':
                    if (next('=')) {
                        add(Tok::Ne, i++, 2);
                    } else {
                        add(Tok::Not, i, 1);
                    }
                    break;
                case '#':
                    add(Tok::Ne, i, 1);
                    break;
                case '<':
                    if (next('=')) {
                        add(Tok::Le, i++, 2);
                    } else if (next('>')) {
                        add(Tok::Ne, i++, 2);
                    } else {
                        add(Tok::Lt, i, 1);
                    }
                    break;
                case '>':
                    if (next('=')) {
                        add(Tok::Ge, i++, 2);
                    } else {
                        add(Tok::Gt, i, 1);
                    }
                    break;
                default:
                    fail("unexpected character '" + std::string(1, c) + "' at position " +
                         std::to_string(i + 1));
            }
            ++i;
        }
        // The End token keeps the list from being empty and gives peek() and take() a place to
        // stop. The vector does not grow after this, so the references they return stay valid
        // while parsing recurses.
        m_tokens.push_back(Token{Tok::End, "end of expression", s.size()});
    }

    const Token& peek(size_t ahead = 0) const {
        // Clamped to the End token, so looking ahead near the end of the text needs no check by
        // the caller.
        return m_tokens[std::min(m_next + ahead, m_tokens.size() - 1)];
    }
    const Token& take() {
        const Token& t = peek();
        // Stays on End once it is reached, so further calls return it again.
        if (m_next < m_tokens.size() - 1) {
            ++m_next;
        }
        return t;
    }
    bool accept(Tok type) {
        if (peek().type == type) {
            take();
            return true;
        }
        return false;
    }
    void expect(Tok type, const char* what) {
        if (!accept(type)) {
            failAt(peek(), std::string("expected ") + what + ", found '" + peek().text + "'");
        }
    }

    void requireLogical(const Node& n, const char* where) const {
        if (n.kind != ValueKind::Logical) {
            fail(std::string(where) + " needs a logical operand, not " + kindName(n.kind));
        }
    }

    // Operands are checked only once an operator is found, so a plain text or number passes
    // through these levels unchanged. Repeated operators group to the left.
    Node parseOr() {
        Node left = parseAnd();
        while (accept(Tok::Or)) {
            Node right = parseAnd();
            requireLogical(left, ".or.");
            requireLogical(right, ".or.");
            Node n;
            n.kind = ValueKind::Logical;
            n.eval = [a = left.eval, b = right.eval](const Record& r) {
                // The short circuit of || is kept: when the left side is true the right one is not
                // evaluated, and an integer overflow inside it is not thrown.
                return Value(a(r).logical() || b(r).logical());
            };
            left = std::move(n);
        }
        return left;
    }

    Node parseAnd() {
        Node left = parseNot();
        while (accept(Tok::And)) {
            Node right = parseNot();
            requireLogical(left, ".and.");
            requireLogical(right, ".and.");
            Node n;
            n.kind = ValueKind::Logical;
            n.eval = [a = left.eval, b = right.eval](const Record& r) {
                // Here a false left side leaves the right one unevaluated.
                return Value(a(r).logical() && b(r).logical());
            };
            left = std::move(n);
        }
        return left;
    }

    // Calls itself for its operand, so !!paid is accepted; a comparison below it is read whole
    // before it is negated.
    Node parseNot() {
        if (accept(Tok::Not)) {
            Node operand = parseNot();
            requireLogical(operand, ".not.");
            Node n;
            n.kind = ValueKind::Logical;
            n.eval = [a = operand.eval](const Record& r) { return Value(!a(r).logical()); };
            return n;
        }
        return parseComparison();
    }

    // Takes at most one comparison. In a = b = c the second = stays in place and is reported as
    // unexpected further up.
    Node parseComparison() {
        Node left = parseAdditive();
        Compare op;
        switch (peek().type) {
            case Tok::Eq:
                op = Compare::Eq;
                break;
            case Tok::EqEq:
                op = Compare::EqEq;
                break;
            case Tok::Ne:
                op = Compare::Ne;
                break;
            case Tok::Lt:
                op = Compare::Lt;
                break;
            case Tok::Gt:
                op = Compare::Gt;
                break;
            case Tok::Le:
                op = Compare::Le;
                break;
            case Tok::Ge:
                op = Compare::Ge;
                break;
            default:
                // The token has only been peeked at so far, so an .and. or a closing bracket is
                // still there for the caller.
                return left;
        }
        std::string opText = take().text;
        Node right = parseAdditive();
        // Kinds may differ only within two groups: integer with number, and date with datetime.
        // compareValues() depends on this filter.
        bool dates = (left.kind == ValueKind::Date || left.kind == ValueKind::DateTime) &&
                     (right.kind == ValueKind::Date || right.kind == ValueKind::DateTime);
        bool alike = left.kind == right.kind ||
                     (isNumericKind(left.kind) && isNumericKind(right.kind)) || dates;
        if (!alike || left.kind == ValueKind::Blob) {
            fail(std::string("cannot compare ") + kindName(left.kind) + " with " +
                 kindName(right.kind));
        }
        if (left.kind == ValueKind::Logical && op != Compare::Eq && op != Compare::EqEq &&
            op != Compare::Ne) {
            fail("logical values are only compared with =, == and !=, not " + opText);
        }
        Node n;
        n.kind = ValueKind::Logical;
        n.eval = [op, a = left.eval, b = right.eval](const Record& r) {
            return Value(compareValues(op, a(r), b(r)));
        };
        return n;
    }

    Node parseAdditive() {
        Node left = parseUnary();
        while (peek().type == Tok::Plus || peek().type == Tok::Minus) {
            bool subtract = take().type == Tok::Minus;
            Node right = parseUnary();
            Node n;
            // Text widths add up: a 10-character field + dtos(day) is 18 wide. If one part is
            // trimmed the sum is no longer fixed and 18 is only its upper limit.
            if (left.kind == ValueKind::Text && right.kind == ValueKind::Text) {
                if (subtract) {
                    fail("'-' on text is not supported in a key");
                }
                n.kind = ValueKind::Text;
                n.width = left.width + right.width;
                n.fixed = left.fixed && right.fixed;
                n.eval = [a = left.eval, b = right.eval](const Record& r) {
                    return Value(a(r).text() + b(r).text());
                };
            } else if (isNumericKind(left.kind) && isNumericKind(right.kind)) {
                n.kind = left.kind == ValueKind::Integer && right.kind == ValueKind::Integer
                             ? ValueKind::Integer
                             : ValueKind::Number;
                n.eval = [subtract, a = left.eval, b = right.eval](const Record& r) {
                    return addNumbers(a(r), b(r), subtract);
                };
            } else {
                // Also reached by a date + 1, as dates take no arithmetic here.
                fail(std::string("cannot ") + (subtract ? "subtract " : "add ") +
                     kindName(right.kind) + (subtract ? " from " : " to ") + kindName(left.kind));
            }
            left = std::move(n);
        }
        return left;
    }

    Node parseUnary() {
        if (peek().type == Tok::Minus || peek().type == Tok::Plus) {
            bool negate = take().type == Tok::Minus;
            Node operand = parseUnary();
            if (!isNumericKind(operand.kind)) {
                fail(std::string("a sign needs a number, not ") + kindName(operand.kind));
            }
            if (!negate) {
                return operand;
            }
            Node n;
            n.kind = operand.kind;
            if (operand.constant) {
                // A signed literal stays a literal, so it can still be judged where a function
                // wants a constant.
                n.constant = addNumbers(Value::blank(operand.kind), *operand.constant, true);
            }
            // Computed as 0 - x, so the overflow check of addNumbers() also covers the lowest
            // int64_t, which has no positive counterpart.
            n.eval = [a = operand.eval](const Record& r) {
                return addNumbers(Value(int64_t{0}), a(r), true);
            };
            return n;
        }
        return parsePrimary();
    }

    // The width of a text literal counts its blanks too: 'A ' is 2 wide. The value is copied into
    // the closure, as the tokens go away with the parser.
    Node literal(Value v) {
        Node n;
        if (v.isText()) {
            n.kind = ValueKind::Text;
            n.width = static_cast<int>(charCount(v.text()));
        } else if (v.isInteger()) {
            n.kind = ValueKind::Integer;
        } else if (v.isDecimal()) {
            n.kind = ValueKind::Number;
        } else {
            n.kind = ValueKind::Logical;
        }
        n.constant = v;
        n.eval = [v](const Record&) { return v; };
        return n;
    }

    Node number(const Token& t) {
        // The point decides the kind: 10 is an Integer and 10.0 a Number, which constantInt()
        // refuses as a width or length.
        if (t.text.find('.') == std::string::npos) {
            int64_t value = 0;
            auto [end, ec] = std::from_chars(t.text.data(), t.text.data() + t.text.size(), value);
            // from_chars reports a value beyond int64_t. The sign is a token of its own, so
            // 9223372036854775808 is refused even after a minus.
            if (ec != std::errc() || end != t.text.data() + t.text.size()) {
                failAt(t, "number " + t.text + " is too large");
            }
            return literal(Value(value));
        }
        auto d = Decimal::parse(t.text);
        if (!d) {
            failAt(t, "number " + t.text + " is out of range");
        }
        return literal(Value(*d));
    }

    Node parsePrimary() {
        const Token& t = take();
        switch (t.type) {
            case Tok::Number:
                return number(t);
            case Tok::String:
                return literal(Value(t.text));
            case Tok::True:
                return literal(Value(true));
            case Tok::False:
                return literal(Value(false));
            case Tok::LParen: {
                Node n = parseOr();
                expect(Tok::RParen, "')'");
                return n;
            }
            case Tok::Ident:
                // The bracket decides between function and field, so a field called year can be
                // used next to year().
                if (accept(Tok::LParen)) {
                    return call(t);
                }
                if (peek().type == Tok::Dot || peek().type == Tok::Arrow) {
                    // The alias is read past and not compared with the table: cust.name and
                    // cust->name both give what name gives.
                    take();
                    const Token& name = take();
                    if (name.type != Tok::Ident) {
                        failAt(name, "expected a field name after the alias " + t.text);
                    }
                    return fieldRef(name);
                }
                return fieldRef(t);
            case Tok::End:
                failAt(t, "the expression ends too soon");
            default:
                failAt(t, "unexpected '" + t.text + "'");
        }
    }

    // The closures capture the field index and not the schema, so the compiled key depends on
    // records having this table's field order.
    Node fieldRef(const Token& t) {
        int index = m_schema.fieldIndex(t.text);
        if (index < 0) {
            fail("table " + m_schema.name() + " has no field '" + t.text + "'");
        }
        const FieldDef& f = m_schema.fields()[static_cast<size_t>(index)];
        if (f.type == 'M') {
            fail("memo field " + f.name + " cannot be part of a key");
        }
        // Recorded while parsing, so a field in a branch of iif() that a row does not take is
        // included; the key can still depend on it.
        m_fieldsUsed.insert(index);
        Node n;
        n.kind = f.kind();
        n.field = index;
        if (n.kind == ValueKind::Blob) {
            fail("binary field " + f.name + " cannot be part of a key");
        }
        if (n.kind == ValueKind::Text) {
            // Stored text has no trailing blanks; an xBase field always has its full width.
            n.width = f.width;
            size_t width = static_cast<size_t>(f.width);
            n.eval = [index, width](const Record& r) {
                const Value& v = r.at(index);
                // A value that is not text is turned into its display form first. With the
                // padding, 'Ann' in a 10-character field puts the next part of a sum at column 11.
                return Value(padRight(v.isText() ? v.text() : v.display(), width));
            };
        } else {
            ValueKind kind = n.kind;
            // Brings the stored value to the kind declared above, against which the operators have
            // been checked.
            n.eval = [index, kind](const Record& r) { return r.at(index).as(kind); };
        }
        return n;
    }

    // Exact names go first; str, val and day are found only this way, having fewer than four
    // letters.
    std::string resolveFunction(const Token& t) const {
        std::string name = lower(t.text);
        const auto& names = functionNames();
        if (std::find(names.begin(), names.end(), name) != names.end()) {
            return name;
        }
        // xBase accepts a function name cut to its first four letters or more.
        std::string found;
        // subs finds substr and allt finds alltrim. pad is too short and is refused; it could be
        // padr, padl or padc.
        if (name.size() >= 4) {
            for (const std::string& candidate : names) {
                if (candidate.starts_with(name)) {
                    // The whole list is searched even after a match, so that two names with the
                    // same beginning give an error and not whichever comes first.
                    if (!found.empty()) {
                        failAt(t, "function name " + t.text + " is ambiguous");
                    }
                    found = candidate;
                }
            }
        }
        if (found.empty()) {
            failAt(t, "unknown function " + t.text + "()");
        }
        return found;
    }

    void requireArgs(const std::string& name, const std::vector<Node>& args, size_t min,
                     size_t max) const {
        if (args.size() < min || args.size() > max) {
            std::string count = min == max ? std::to_string(min)
                                           : std::to_string(min) + " to " + std::to_string(max);
            fail(name + "() takes " + count + " argument" + (max == 1 ? "" : "s") + ", not " +
                 std::to_string(args.size()));
        }
    }

    void requireKind(const std::string& name, const Node& arg, ValueKind kind) const {
        if (arg.kind != kind) {
            fail(name + "() needs " + kindName(kind) + ", not " + kindName(arg.kind));
        }
    }

    void requireNumeric(const std::string& name, const Node& arg) const {
        if (!isNumericKind(arg.kind)) {
            fail(name + "() needs a number, not " + kindName(arg.kind));
        }
    }

    void requireDate(const std::string& name, const Node& arg) const {
        if (arg.kind != ValueKind::Date && arg.kind != ValueKind::DateTime) {
            fail(name + "() needs a date, not " + kindName(arg.kind));
        }
    }

    // Widths and lengths go into Node::width while compiling, hence a literal and not a field. The
    // range is checked on the int64_t before the cast, so a huge number cannot be cut down into
    // the range.
    int constantInt(const std::string& name, const Node& arg, const char* what, int min,
                    int max) const {
        if (!arg.constant || !arg.constant->isInteger()) {
            fail(std::string("the ") + what + " of " + name + "() must be a whole number");
        }
        int64_t v = arg.constant->integer();
        if (v < min || v > max) {
            fail(std::string("the ") + what + " of " + name + "() must be from " +
                 std::to_string(min) + " to " + std::to_string(max) + ", not " + std::to_string(v));
        }
        return static_cast<int>(v);
    }

    // Wraps a text operation around the argument. width and fixed are the caller's promise about
    // what op returns; nothing is checked here, and evaluate() adjusts only the root. The new Node
    // has no constant, so padr(x, 5, upper('a')) is refused for its fill.
    Node textNode(const Node& arg, int width, bool fixed,
                  std::function<std::string(const std::string&)> op) const {
        Node n;
        n.kind = ValueKind::Text;
        n.width = width;
        n.fixed = fixed;
        n.eval = [a = arg.eval, op = std::move(op)](const Record& r) {
            return Value(op(a(r).text()));
        };
        return n;
    }

    // parsePrimary() has already taken the opening bracket. Arguments are full expressions and are
    // parsed before their number and kinds are checked, so an error inside an argument is reported
    // first.
    Node call(const Token& t) {
        std::string name = resolveFunction(t);
        std::vector<Node> args;
        if (!accept(Tok::RParen)) {
            do {
                args.push_back(parseOr());
            } while (accept(Tok::Comma));
            expect(Tok::RParen, "',' or ')'");
        }

        if (name == "upper" || name == "lower") {
            requireArgs(name, args, 1, 1);
            requireKind(name, args[0], ValueKind::Text);
            bool up = name == "upper";
            return textNode(args[0], args[0].width, args[0].fixed,
                            [up](const std::string& s) { return up ? upper(s) : lower(s); });
        }
        if (name == "soundex") {
            requireArgs(name, args, 1, 1);
            requireKind(name, args[0], ValueKind::Text);
            // The result is declared four characters wide whatever goes in, so a trimmed argument
            // becomes fixed again.
            return textNode(args[0], 4, true, [](const std::string& s) { return soundex(s); });
        }
        if (name == "alltrim" || name == "trim" || name == "rtrim" || name == "ltrim") {
            requireArgs(name, args, 1, 1);
            requireKind(name, args[0], ValueKind::Text);
            std::function<std::string(const std::string&)> op;
            if (name == "alltrim") {
                op = [](const std::string& s) { return alltrim(s); };
            } else if (name == "ltrim") {
                op = [](const std::string& s) {
                    size_t b = s.find_first_not_of(' ');
                    return b == std::string::npos ? std::string() : s.substr(b);
                };
            } else {
                op = [](const std::string& s) { return rtrim(s); };
            }
            // The argument's width stays as the upper limit while fixed goes false.
            // padr(alltrim(name), 20) gives a fixed width again.
            return textNode(args[0], args[0].width, false, std::move(op));
        }
        if (name == "dtos" || name == "dtoc") {
            requireArgs(name, args, 1, 1);
            requireDate(name, args[0]);
            bool dtos = name == "dtos";
            Node n;
            n.kind = ValueKind::Text;
            // fixed stays true, so 8 and 10 have to match the lengths of toDtos() and toMdy().
            n.width = dtos ? 8 : 10;
            n.eval = [dtos, a = args[0].eval](const Record& r) {
                Date d = a(r).date();
                return Value(dtos ? d.toDtos() : d.toMdy());
            };
            return n;
        }
        if (name == "ttod") {
            requireArgs(name, args, 1, 1);
            requireDate(name, args[0]);
            Node n;
            // Turns a datetime into a kind that compile() accepts for a computed key; a plain date
            // is accepted as argument too.
            n.kind = ValueKind::Date;
            n.eval = [a = args[0].eval](const Record& r) { return Value(a(r).date()); };
            return n;
        }
        if (name == "str") {
            requireArgs(name, args, 1, 3);
            requireNumeric(name, args[0]);
            // str(42) is 10 wide without decimals: eight blanks and 42. Right alignment lets whole
            // numbers from zero up sort as text in numeric order while they fit, '  9' coming
            // before ' 10'.
            int width = args.size() > 1 ? constantInt(name, args[1], "width", 1, 255) : 10;
            int decimals = args.size() > 2 ? constantInt(name, args[2], "decimals", 0, 18) : 0;
            Node n;
            n.kind = ValueKind::Text;
            n.width = width;
            n.eval = [width, decimals, a = args[0].eval](const Record& r) {
                return Value(xbaseStr(a(r), width, decimals));
            };
            return n;
        }
        if (name == "padr" || name == "padl" || name == "padc") {
            requireArgs(name, args, 2, 3);
            requireKind(name, args[0], ValueKind::Text);
            int width = constantInt(name, args[1], "length", 0, 65535);
            char fill = ' ';
            if (args.size() > 2) {
                // The size is in bytes, so a character that takes several bytes in UTF-8 is
                // refused; the padding repeats a single char.
                if (!args[2].constant || !args[2].constant->isText() ||
                    args[2].constant->text().size() != 1) {
                    fail("the fill of " + name + "() must be one character in quotes");
                }
                fill = args[2].constant->text()[0];
            }
            size_t w = static_cast<size_t>(width);
            // The last letter tells the three apart even for a call typed in capitals, as
            // resolveFunction() returns the listed name.
            char side = name.back();
            return textNode(args[0], width, true, [w, fill, side](const std::string& s) {
                const size_t length = charCount(s);
                if (side != 'c' || length >= w) {
                    return padWith(s, w, fill, side == 'l');
                }
                // An odd fill character goes to the right: padc('abc', 6) has three to share, 1
                // before and 2 after. Text of w characters or more has left through the branch
                // above, so the subtraction cannot wrap.
                size_t before = (w - length) / 2;
                return std::string(before, fill) + s + std::string(w - length - before, fill);
            });
        }
        if (name == "left" || name == "right") {
            requireArgs(name, args, 2, 2);
            requireKind(name, args[0], ValueKind::Text);
            int count = constantInt(name, args[1], "length", 0, 65535);
            // left(code, 5) of a 3-character field is 3 wide, not 5: these functions shorten text
            // but do not lengthen it.
            int width = std::min(count, args[0].width);
            size_t n = static_cast<size_t>(count);
            size_t w = static_cast<size_t>(width);
            bool fixed = args[0].fixed;
            if (name == "left") {
                return textNode(args[0], width, fixed, [n, w, fixed](const std::string& s) {
                    std::string r = cutToWidth(s, n);
                    return fixed ? padRight(r, w) : r;
                });
            }
            return textNode(args[0], width, fixed, [n, w, fixed](const std::string& s) {
                const size_t length = charCount(s);
                // A field arrives padded, so right(name, 3) of 'Smith' in a 10-character field is
                // three blanks, while right(trim(name), 3) is 'ith'. The length test keeps length
                // - n from wrapping.
                std::string r = length <= n ? s : sliceChars(s, length - n, n);
                return fixed ? padLeft(r, w) : r;
            });
        }
        if (name == "substr") {
            requireArgs(name, args, 2, 3);
            requireKind(name, args[0], ValueKind::Text);
            int start = constantInt(name, args[1], "start", 1, 65535);
            // In a 6-character field substr(code, 4, 5) has 6 - 3 = 3 characters left and gets
            // width min(5, 3) = 3. A start past the end gives width 0, which compile() refuses as
            // a whole key.
            int available = std::max(0, args[0].width - (start - 1));
            int width = available;
            // Without a third argument there is no length limit and the text runs to its end.
            size_t length = std::string::npos;
            if (args.size() > 2) {
                int count = constantInt(name, args[2], "length", 0, 65535);
                width = std::min(count, available);
                length = static_cast<size_t>(count);
            }
            size_t begin = static_cast<size_t>(start - 1);
            size_t w = static_cast<size_t>(width);
            bool fixed = args[0].fixed;
            return textNode(args[0], width, fixed, [begin, length, w, fixed](const std::string& s) {
                std::string r = sliceChars(s, begin, length);
                return fixed ? padRight(r, w) : r;
            });
        }
        if (name == "month" || name == "year" || name == "day") {
            requireArgs(name, args, 1, 1);
            requireDate(name, args[0]);
            Node n;
            // The parts are integers, so year(d) + month(d) adds up, 2024 + 3 = 2027; to join them
            // as text they go through str().
            n.kind = ValueKind::Integer;
            n.eval = [name, a = args[0].eval](const Record& r) {
                Date d = a(r).date();
                return Value(int64_t{name == "month"  ? d.month()
                                     : name == "year" ? d.year()
                                                      : d.day()});
            };
            return n;
        }
        if (name == "val") {
            requireArgs(name, args, 1, 1);
            requireKind(name, args[0], ValueKind::Text);
            Node n;
            n.kind = ValueKind::Number;
            n.eval = [a = args[0].eval](const Record& r) { return xbaseVal(a(r).text()); };
            return n;
        }
        if (name == "iif") {
            requireArgs(name, args, 3, 3);
            requireLogical(args[0], "iif()");
            return conditional(args[0], args[1], args[2]);
        }
        // deleted(): rows marked deleted are hidden by the views and a key is not recomputed
        // when the mark changes, so the function would always read false here.
        fail("deleted() cannot be part of a key");
    }

    // Both branches are compiled and must agree in kind, but only the chosen one is evaluated for
    // a row.
    Node conditional(const Node& cond, const Node& a, const Node& b) const {
        Node n;
        if (a.kind == ValueKind::Text && b.kind == ValueKind::Text) {
            n.kind = ValueKind::Text;
            // The wider branch sets the width: iif(paid, 'A', 'OPEN') gives 'A' padded to 4. If
            // either branch is trimmed, the result is not padded.
            n.width = std::max(a.width, b.width);
            n.fixed = a.fixed && b.fixed;
            size_t w = static_cast<size_t>(n.width);
            bool fixed = n.fixed;
            n.eval = [w, fixed, c = cond.eval, x = a.eval, y = b.eval](const Record& r) {
                std::string s = c(r).logical() ? x(r).text() : y(r).text();
                return Value(fixed ? padRight(s, w) : s);
            };
            return n;
        }
        if (isNumericKind(a.kind) && isNumericKind(b.kind)) {
            n.kind = a.kind == ValueKind::Integer && b.kind == ValueKind::Integer
                         ? ValueKind::Integer
                         : ValueKind::Number;
        } else if (a.kind == b.kind && a.kind != ValueKind::Blob) {
            n.kind = a.kind;
        } else {
            // A date with a datetime ends here as well, although a comparison accepts that pair.
            fail(std::string("iif() needs branches of one kind, not ") + kindName(a.kind) +
                 " and " + kindName(b.kind));
        }
        ValueKind kind = n.kind;
        n.eval = [kind, c = cond.eval, x = a.eval, y = b.eval](const Record& r) {
            Value v = c(r).logical() ? x(r) : y(r);
            // iif(rush, 1, 2.5) is declared a Number, so the integer 1 becomes a Decimal;
            // otherwise the value of some rows would not match kind().
            return kind == ValueKind::Number ? Value(v.decimal()) : v;
        };
        return n;
    }

    std::string m_text;
    const TableSchema& m_schema;
    std::vector<Token> m_tokens;
    size_t m_next = 0;

public:
    /// The fields the expression read so far, by index.
    const std::set<int>& fieldsUsed() const { return m_fieldsUsed; }

private:
    // A set, so a field read twice counts once and the indexes come out in ascending order.
    std::set<int> m_fieldsUsed;
};

// Holds no reference to the parser or the schema, so it can outlive both. Evaluation changes none
// of its members.
class CompiledKey final : public KeyExpression {
public:
    CompiledKey(Node root, size_t fieldCount, const std::set<int>& fields)
        : m_root(std::move(root)),
          m_fieldCount(fieldCount),
          m_fields(fields.begin(), fields.end()) {}

    Value evaluate(const Record& record) const override {
        // Compares only the number of fields, which stops a record of a different size before the
        // closures use their field indexes.
        if (static_cast<size_t>(record.size()) != m_fieldCount) {
            throw std::logic_error("key expression evaluated on a record of another table");
        }
        Value v = m_root.eval(record);
        // Last adjustment of a fixed-width key, for the case that a function returned another
        // number of characters than its Node declares. A variable-length key such as alltrim(name)
        // is returned as it is.
        if (m_root.kind == ValueKind::Text && m_root.fixed &&
            charCount(v.text()) != static_cast<size_t>(m_root.width)) {
            return Value(padRight(v.text(), static_cast<size_t>(m_root.width)));
        }
        return v;
    }
    ValueKind kind() const override { return m_root.kind; }
    // For a trimmed key this is the upper limit and not the length of a row's value.
    int width() const override { return m_root.kind == ValueKind::Text ? m_root.width : 0; }
    int singleField() const override { return m_root.field; }
    const std::vector<int>& fields() const override { return m_fields; }

private:
    Node m_root;
    size_t m_fieldCount;
    std::vector<int> m_fields;
};

}  // namespace

std::shared_ptr<const KeyExpression> KeyExpression::compile(std::string_view expression,
                                                            const TableSchema& table) {
    // Built before the check for empty text so that fail() can quote the expression.
    Parser parser(expression, table);
    if (alltrim(expression).empty()) {
        parser.fail("the expression is empty");
    }
    Node root = parser.parseAll();
    // A tag on one datetime field is a plain index on its column; a computed datetime key
    // needs a date form. Logical keys (`!dropship`) order false before true.
    if (root.field < 0) {
        // iif() with two datetime branches is how such a key can arise.
        if (root.kind == ValueKind::DateTime) {
            parser.fail("a datetime key needs ttod() or dtos()");
        }
    }
    // Reached for instance by substr(code, 9) on a 6-character field, where each row would get the
    // same empty key.
    if (root.kind == ValueKind::Text && root.width == 0) {
        parser.fail("the key has no width");
    }
    // The field count goes along for the check in evaluate(). The used fields are complete only
    // after parseAll() and are copied, as the parser ends with this function.
    return std::make_shared<CompiledKey>(std::move(root), table.fields().size(),
                                         parser.fieldsUsed());
}

}  // namespace quorvane::platform
