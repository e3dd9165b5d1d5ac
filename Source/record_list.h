// The lists of heap records that the settings store and the pictures keep:
// doubly linked through prev and next, the newest first, and freed all
// together at shutdown.
#pragma once

#include <stddef.h>
#include <stdlib.h>

template <typename record> void insert_first_record(record **head, record *item)
{
    item->prev = NULL;
    item->next = *head;
    if (*head)
        (*head)->prev = item;
    *head = item;
}

template <typename record> void free_records(record **head)
{
    while (*head)
    {
        record *next = (*head)->next;
        free(*head);
        *head = next;
    }
}
