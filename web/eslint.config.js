// The page's own JavaScript checked as the C++ is: eslint's recommended
// rules, with the globals each kind of file runs with (the page and its
// audio worklet in the browser, the server, tests and bench in node; the
// module's setup also inside emscripten's generated code).
'use strict';
const js = require('@eslint/js');
const globals = require('globals');

module.exports = [
  { ignores: ['node_modules/**'] },
  js.configs.recommended,
  {
    // A caught error that is not looked at still names what was caught;
    // constants named kName document values even where one is unused.
    rules: { 'no-unused-vars': ['error', { caughtErrors: 'none', varsIgnorePattern: '^k[A-Z]' }] },
  },
  {
    files: ['page.js', 'stored_files.js', 'folder_copy.js', 'file_lists.js', 'taken_songs.js', 'canvas_fit.js', 'midi_keyboard.js',
      'audio_worklet.js'],
    languageOptions: {
      sourceType: 'script',
      globals: { ...globals.browser, ...globals.audioWorklet, module: 'writable', KlangformerFolderCopy: 'writable' },
    },
  },
  {
    files: ['module_setup.js', 'node_environment.js'],
    // Pasted into emscripten's generated code, which defines these.
    languageOptions: {
      sourceType: 'script',
      globals: {
        ...globals.browser,
        ...globals.node,
        Module: 'writable',
        ...Object.fromEntries(
          ['FS', 'PATH_FS', 'ENV', 'HEAPU8', 'HEAP16', 'HEAP32', 'stringToUTF8', 'addRunDependency',
            'removeRunDependency'].map((name) => [name, 'readonly'])),
      },
    },
  },
  {
    files: ['serve.js', 'precompress.js', 'eslint.config.js', 'tests/**/*.js', 'bench/**/*.js'],
    languageOptions: { sourceType: 'commonjs', globals: { ...globals.node, ...globals.browser } },
  },
];
