// Removing a folder with everything below it using only system calls that are
// safe inside a signal handler: no allocation, no locks, no stdio.
#pragma once

namespace sorvane::tintara {

// Removes the folder and its contents; a symbolic link inside is removed, never
// followed. Whatever cannot be removed stays.
void remove_folder_tree(const char *path) noexcept;

}  // namespace sorvane::tintara
