// Prepended to the node build: the machine's settings come from the
// process's environment, as in the native build.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  Object.assign(ENV, process.env);
});
