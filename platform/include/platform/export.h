// Marks the functions that a module exports.
#pragma once

#ifdef _WIN32
// A module without a .def file.
#define DOV_MODULE_EXPORT __declspec(dllexport)
// A module whose .def file lists the export under its undecorated name; dllexport would add the
// decorated one beside it.
#define DOV_DEF_EXPORT
#else
#define DOV_MODULE_EXPORT __attribute__((visibility("default")))
#define DOV_DEF_EXPORT __attribute__((visibility("default")))
#endif
