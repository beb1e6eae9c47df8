// Removing a folder with everything below it using only system calls that are
// safe inside a signal handler: no allocation, no locks, no stdio.
#pragma once

namespace sorvane::tintara {

// Removes the folder and its contents; a symbolic link inside is removed, never
// followed. Whatever cannot be removed stays.
void remove_folder_tree(const char *path) noexcept;

// As remove_folder_tree, the folder's entry `last` (a file) removed once
// everything else is gone: a process that ends while removing the folder, or
// a folder that cannot be emptied, keeps that entry.
void remove_folder_tree_last(const char *path, const char *last) noexcept;

}  // namespace sorvane::tintara
