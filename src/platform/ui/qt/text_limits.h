#pragma once

class QLineEdit;

namespace quorvane::platform {

/// Limits a line edit to `characters` characters as the store counts them; QLineEdit's own
/// maxLength counts UTF-16 units, which lets a fourth character of a three-character field
/// in as half an emoji. An edit (a key, a paste, a drop) that would pass the limit is refused
/// whole, so a character is never split. Any validator the field had is replaced.
void limitCharacters(QLineEdit& field, int characters);
/// The limit limitCharacters set on a field; -1 for a field without one.
int characterLimit(const QLineEdit& field);
/// Keeps a line edit in upper case as the user types, the cursor where it was.
void keepUpperCase(QLineEdit& field);

}  // namespace quorvane::platform
