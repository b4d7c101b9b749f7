#include "dll/editor_model.h"
#include <cstdlib>
#include <cstring>

namespace {

constexpr int FIRST_CAPACITY = 8;

// Room for `needed` entries of entrySize bytes in a heap block that grows by
// doubling; the block as it was (still valid) or the grown one, null only
// when it could not grow.
void* GrowArray(void* entries, int* capacity, int needed, size_t entrySize)
{
    if (needed <= *capacity)
        return entries;
    int grown = *capacity > 0 ? *capacity * 2 : FIRST_CAPACITY;
    if (grown < needed)
        grown = needed;
    void* bigger = std::realloc(entries, static_cast<size_t>(grown) * entrySize);
    if (bigger != nullptr)
        *capacity = grown;
    return bigger;
}

void CopyBounded(char* to, const char* from)
{
    size_t length = std::strlen(from);
    if (length >= EDITOR_TEXT_SIZE)
        length = EDITOR_TEXT_SIZE - 1;
    std::memcpy(to, from, length);
    to[length] = '\0';
}

bool RememberDeleted(EditorModel& model, EventRecord* record)
{
    void* grown = GrowArray(model.deleted, &model.deletedCapacity, model.deletedCount + 1, sizeof(EventRecord*));
    if (grown == nullptr)
        return false;
    model.deleted = static_cast<EventRecord**>(grown);
    model.deleted[model.deletedCount++] = record;
    return true;
}

bool IsSelected(const EditorModel& model, int index) { return index >= 0 && index < model.itemCount; }

}  // namespace

EditorItem* AppendItem(EditorModel& model, const char* text, bool yearly, EventRecord* original)
{
    void* grown = GrowArray(model.items, &model.itemCapacity, model.itemCount + 1, sizeof(EditorItem));
    if (grown == nullptr)
        return nullptr;
    model.items = static_cast<EditorItem*>(grown);
    EditorItem* item = &model.items[model.itemCount++];
    std::memset(item, 0, sizeof *item);
    CopyBounded(item->text, text);
    item->yearly = yearly;
    item->original = original;
    if (original != nullptr) {
        CopyBounded(item->originalText, text);
        item->originalYearly = yearly;
    }
    return item;
}

bool ChangeItem(EditorModel& model, int index, const char* text, bool yearly)
{
    if (!IsSelected(model, index))
        return false;
    CopyBounded(model.items[index].text, text);
    model.items[index].yearly = yearly;
    return true;
}

bool DeleteItem(EditorModel& model, int index)
{
    if (!IsSelected(model, index))
        return false;
    EventRecord* original = model.items[index].original;
    if (original != nullptr && !RememberDeleted(model, original))
        return false;
    std::memmove(&model.items[index], &model.items[index + 1],
                 static_cast<size_t>(model.itemCount - index - 1) * sizeof(EditorItem));
    --model.itemCount;
    return true;
}

void FreeEditorModel(EditorModel& model)
{
    std::free(model.items);
    std::free(model.deleted);
    model = EditorModel{};
}

bool IsChanged(const EditorItem& item)
{
    return item.original != nullptr &&
           (std::strcmp(item.text, item.originalText) != 0 || item.yearly != item.originalYearly);
}

bool NeedsAdding(const EditorItem& item) { return item.original == nullptr || IsChanged(item); }

void FlattenText(char* text)
{
    for (char* c = text; *c != '\0'; ++c)
        if (*c == '\r' || *c == '\n')
            *c = ' ';
}

bool IsBlankText(const char* text)
{
    for (const char* c = text; *c != '\0'; ++c)
        if (*c != ' ' && *c != '\t' && *c != '\r' && *c != '\n')
            return false;
    return true;
}

PendingEdit PendingEditOf(const EditorModel& model, const EditorInput& input)
{
    if (IsBlankText(input.text))
        return PENDING_NONE;
    if (!IsSelected(model, input.selected))
        return PENDING_ADD;
    const EditorItem& item = model.items[input.selected];
    if (std::strcmp(item.text, input.text) != 0 || item.yearly != input.yearly)
        return PENDING_CHANGE;
    return PENDING_NONE;
}

bool HasUnsavedChanges(const EditorModel& model, const EditorInput& input)
{
    if (model.deletedCount > 0 || PendingEditOf(model, input) != PENDING_NONE)
        return true;
    for (int i = 0; i < model.itemCount; ++i)
        if (NeedsAdding(model.items[i]))
            return true;
    return false;
}

// Any character makes Enter add, so that blanks alone get the hint to type
// a text rather than closing the editor.
EnterAction EnterActionOf(const EditorInput& input)
{
    if (input.selected >= 0)
        return ENTER_CHANGES;
    return input.text[0] != '\0' ? ENTER_ADDS : ENTER_SAVES;
}
