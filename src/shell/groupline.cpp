// Reading a [Groupe] line into a link's fields or a Program Manager item.
#include "groupline.h"
#include "text.h"

// Appends a whole text at position, within the buffer's capacity.
static int32_t AppendAll(char *buffer, int32_t capacity, int32_t position, const char *text)
{
    return AppendText(buffer, capacity, position, text, TextLength(text));
}

int32_t ReadLinkFields(const char *destDir, const char *folder, const char *key,
                       const char *value, LinkFields *fields)
{
    // The first two characters stand for "%\" and are never read, so a
    // shorter value names no target; a line without a name has no file.
    if (key[0] == '\0' || value[0] == '\0' || value[1] == '\0')
        return -1;

    int32_t n = CopyText(fields->target, sizeof fields->target, destDir, TextLength(destDir));
    n = AppendText(fields->target, sizeof fields->target, n, "\\", 1);
    const char *cursor = value + 2;
    NextField(cursor, fields->target + n, static_cast<int32_t>(sizeof fields->target) - n, ',');

    n = CopyText(fields->linkFile, sizeof fields->linkFile, folder, TextLength(folder));
    n = AppendText(fields->linkFile, sizeof fields->linkFile, n, "\\", 1);
    AppendAll(fields->linkFile, sizeof fields->linkFile, n, key);

    NextField(cursor, fields->description, sizeof fields->description, ',');

    n = 0;
    fields->iconPath[0] = '\0';
    if (*cursor == '%') {
        n = CopyText(fields->iconPath, sizeof fields->iconPath, destDir, TextLength(destDir));
        n = AppendText(fields->iconPath, sizeof fields->iconPath, n, "\\", 1);
        cursor++;
    }
    NextField(cursor, fields->iconPath + n, static_cast<int32_t>(sizeof fields->iconPath) - n, ',');

    fields->iconIndex = TextToInt(cursor);
    return 0;
}

int32_t MakeItemText(const char *value, const char *destDir, char *item, int32_t capacity)
{
    int32_t n = CopyText(item, capacity, "", 0);
    for (const char *p = value; *p != '\0'; p++) {
        if (*p == '%')
            n = AppendAll(item, capacity, n, destDir);
        else
            n = AppendText(item, capacity, n, p, 1);
    }
    return n;
}
