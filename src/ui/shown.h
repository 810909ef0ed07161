#pragma once
// Showing and hiding objects that may be missing from a trimmed-down scene (a test's).
namespace eng {
class GameObject;
}

/// Shows or hides an object; a null object is left alone.
void setShown(eng::GameObject* o, bool shown);
/// Whether the object exists and is shown (it and every parent active).
bool isShown(const eng::GameObject* o);
