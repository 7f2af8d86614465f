// Marks a function that a module without a .def file exports.
#pragma once

#ifdef _WIN32
#define DOV_MODULE_EXPORT __declspec(dllexport)
#else
#define DOV_MODULE_EXPORT __attribute__((visibility("default")))
#endif
