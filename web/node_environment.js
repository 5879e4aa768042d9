// Prepended to the node builds: the machine's settings come from the
// process's environment, as in the native build. Node 18 and later have a
// fetch that emscripten's loader would use for the wasm file by its path,
// which fetch refuses; without it the loader reads the file.
if (typeof fetch === 'function') globalThis.fetch = undefined;
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  if (typeof ENV !== 'undefined') Object.assign(ENV, process.env);
});
