// Programs run under node see the process's environment through getenv, as they do natively.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () { Object.assign(ENV, process.env); });
