#include "platform/ui/qt/text_limits.h"

#include <QLineEdit>
#include <QValidator>

namespace quorvane::platform {
namespace {

/// Refuses a text of more characters (code points, as the store counts them) than the field
/// holds, or one holding half a UTF-16 pair.
class CharacterLimit final : public QValidator {
public:
    CharacterLimit(int characters, QObject* parent) : QValidator(parent), m_limit(characters) {}

    State validate(QString& input, int& /*pos*/) const override {
        int count = 0;
        for (qsizetype i = 0; i < input.size(); ++i, ++count) {
            const QChar c = input.at(i);
            if (c.isHighSurrogate() && i + 1 < input.size() && input.at(i + 1).isLowSurrogate()) {
                ++i;
            } else if (c.isSurrogate()) {
                return Invalid;
            }
        }
        return count <= m_limit ? Acceptable : Invalid;
    }

    int limit() const { return m_limit; }

private:
    int m_limit;
};

}  // namespace

void limitCharacters(QLineEdit& field, int characters) {
    // The validator sees the whole edit: a maxLength would first cut a paste, perhaps
    // between the two halves of a pair.
    field.setMaxLength(32767);
    field.setValidator(new CharacterLimit(characters, &field));
}

int characterLimit(const QLineEdit& field) {
    const auto* limit = dynamic_cast<const CharacterLimit*>(field.validator());
    return limit == nullptr ? -1 : limit->limit();
}

void keepUpperCase(QLineEdit& field) {
    QLineEdit* edit = &field;
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& typed) {
        const QString upper = typed.toUpper();
        if (upper != typed) {
            const int cursor = edit->cursorPosition();
            edit->setText(upper);
            edit->setCursorPosition(cursor);
        }
    });
}

}  // namespace quorvane::platform
